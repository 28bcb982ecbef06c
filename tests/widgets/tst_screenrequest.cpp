// What spw_send does with an answer, over a real request to the fixture server: which of the
// model work, the success and the failure run, what the user reads, and whether the progress
// goes, for each kind of answer and each way a request ends its progress; then the answers that
// come when the screen is no longer the one that asked.

#include "models/handlers/SPWGetPushMessageHandler.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenStage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

namespace {
const QString Route = QStringLiteral("/api/common/GetPushMessageList");
const QString Missing = QStringLiteral("没有消息");

std::shared_ptr<SPWGetPushMessageHandler> pageRequest() {
    auto handler = std::make_shared<SPWGetPushMessageHandler>();
    handler->setupGetMessageWithPage(0, 20);
    return handler;
}

// What ran of a request, in order.
struct Heard {
    QStringList steps;
    QString failure;
};

SPWScreenRequest recording(const std::shared_ptr<Heard>& heard) {
    return {.modelWork = [heard](const QVariant&) { heard->steps << "model"; },
            .success = [heard](const QVariant&) { heard->steps << "success"; },
            .failure =
                [heard](const Error& error) {
                    heard->steps << "failure";
                    heard->failure = error.localizedDescription();
                }};
}

bool progressOn(ViewController* screen) {
    // The hide is queued at the answer, before the success or failure runs.
    QCoreApplication::sendPostedEvents();
    return ProgressOverlay::isProgressVisible(spw_showView(screen));
}
} // namespace

Q_DECLARE_METATYPE(SPWScreenRequest::ProgressEnd)

class ScreenRequestTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersByKindAndProgressEnd_data() {
        using End = SPWScreenRequest::ProgressEnd;
        QTest::addColumn<QJsonValue>("data");  // undefined: the server refuses (1001)
        QTest::addColumn<bool>("expectsList"); // the request reads its result as a list
        QTest::addColumn<bool>("showsProgress");
        QTest::addColumn<End>("progressEnd");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("progressLeft");
        const QJsonValue list = QJsonArray{QJsonObject{{"id", "1"}}};
        const QJsonValue none(QJsonValue::Null);
        const QJsonValue refused(QJsonValue::Undefined);
        const QStringList success{"model", "success"};
        const QStringList failure{"failure"};
        QTest::newRow("a list") << list << true << true << End::IfShown << success << false;
        QTest::newRow("no data, expected")
            << none << true << true << End::IfShown << failure << false;
        QTest::newRow("no data, read as it comes")
            << none << false << true << End::IfShown << success << false;
        QTest::newRow("refused") << refused << true << true << End::IfShown << failure << false;
        QTest::newRow("next step keeps the progress")
            << list << true << true << End::OnFailure << success << true;
        QTest::newRow("failed step ends it")
            << refused << true << true << End::OnFailure << failure << false;
        QTest::newRow("later page ends an earlier one's")
            << list << true << false << End::Always << success << false;
        QTest::newRow("without progress nothing to end")
            << list << true << false << End::IfShown << success << true;
    }
    void answersByKindAndProgressEnd() {
        QFETCH(QJsonValue, data);
        QFETCH(bool, expectsList);
        QFETCH(bool, showsProgress);
        QFETCH(SPWScreenRequest::ProgressEnd, progressEnd);
        QFETCH(QStringList, steps);
        QFETCH(bool, progressLeft);
        ScreenStage stage;
        stage.server().setReply("GET", Route,
                                data.isUndefined() ? FixtureServer::envelope(1001)
                                                   : FixtureServer::envelope(0, data));
        auto* screen = new ViewController;
        stage.show(screen);
        // An indicator up before the send: an earlier page's, when this one shows none.
        spw_showProgress(screen);
        auto heard = std::make_shared<Heard>();
        SPWScreenRequest request = recording(heard);
        if (expectsList)
            request.expects = spw_reads<QJsonArray>();
        request.missingDataText = Missing;
        request.showsProgress = showsProgress;
        request.progressEnd = progressEnd;
        spw_send(screen, pageRequest(), std::move(request));
        QTRY_COMPARE(heard->steps, steps);
        QCOMPARE(progressOn(screen), progressLeft);
        // Missing data fails with the request's own text.
        if (data.isNull() && steps.contains("failure"))
            QCOMPARE(heard->failure, Missing);
        // A failure of its own is the request's to show: no toast besides.
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList());
    }

    // Without a failure of its own, the error's text is the toast; a missing list reads as
    // missing data.
    void defaultFailureIsAToast() {
        ScreenStage stage;
        stage.server().setReply("GET", Route, FixtureServer::envelope(0, QJsonValue::Null));
        auto* screen = new ViewController;
        stage.show(screen);
        spw_send(screen, pageRequest(),
                 {.expects = spw_reads<QJsonArray>(), .missingDataText = Missing});
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{Missing});
        QVERIFY(!progressOn(screen));
    }

    // A page the list has moved past: its model work runs, and nothing else, the progress of the
    // page that replaced it included.
    void answerNoLongerCurrentTouchesNothing() {
        ScreenStage stage;
        stage.server().setReply("GET", Route, FixtureServer::envelope(0, QJsonArray()));
        auto* screen = new ViewController;
        stage.show(screen);
        auto heard = std::make_shared<Heard>();
        SPWScreenRequest request = recording(heard);
        request.current = [] { return false; };
        const auto handler = pageRequest();
        spw_send(screen, handler, std::move(request));
        QTRY_VERIFY(handler->isFinished());
        QCOMPARE(heard->steps, QStringList{"model"});
        QVERIFY(progressOn(screen));
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList());
    }

    // The screen closed before the answer: the model work runs, and the success or failure only
    // for an answer heard without the screen. Without a screen at all, the window shows the
    // default toast.
    void answerAfterTheScreenClosed_data() {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("heardWithoutScreen");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("success") << false << false << QStringList{"model"};
        QTest::newRow("failure") << true << false << QStringList();
        QTest::newRow("success heard") << false << true << QStringList{"model", "success"};
        QTest::newRow("failure heard") << true << true << QStringList{"failure"};
    }
    void answerAfterTheScreenClosed() {
        QFETCH(bool, refused);
        QFETCH(bool, heardWithoutScreen);
        QFETCH(QStringList, steps);
        ScreenStage stage;
        FixtureReply reply =
            refused ? FixtureServer::envelope(1001) : FixtureServer::envelope(0, QJsonArray());
        reply.hold = true;
        stage.server().setReply("GET", Route, reply);
        QPointer<ViewController> screen = new ViewController;
        stage.show(screen);
        auto heard = std::make_shared<Heard>();
        SPWScreenRequest request = recording(heard);
        request.heardWithoutScreen = heardWithoutScreen;
        const auto handler = pageRequest();
        spw_send(screen, handler, std::move(request));
        QTRY_COMPARE(stage.server().heldCount(), 1);
        stage.show(new ViewController);
        QTRY_VERIFY(!screen);
        stage.server().releaseAll();
        // A request is finished once its completion has run.
        QTRY_VERIFY(handler->isFinished());
        QCOMPARE(heard->steps, steps);
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList());
    }

    void windowShowsTheFailureOfARequestNoScreenWaitsFor() {
        ScreenStage stage;
        stage.server().setReply("GET", Route, FixtureServer::envelope(0, QJsonValue::Null));
        spw_sendWithoutScreen(pageRequest(), {.expects = spw_reads<QJsonArray>(),
                                              .missingDataText = Missing,
                                              .showsProgress = false});
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{Missing});
    }
};

QTEST_MAIN(ScreenRequestTest)
#include "tst_screenrequest.moc"

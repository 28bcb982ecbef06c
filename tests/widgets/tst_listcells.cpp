/*
 * Tests the list cells: an actions row that spreads equal controls and reports taps by index, the
 * action control's layout and placeholder while a picture loads, a group head, and a person cell
 * for family members or staff that offers the mobile number when tapped. Each test gets a fresh
 * fixture server and an environment aimed at it. The shared relation list is reset in init and
 * cleanup so relations loaded by one test do not reach the next. Family names depend on relations
 * that loadRelations serves and waits for, so it must run before a person cell is filled. Cleanup
 * also dismisses popups left by tap tests.
 */
#include "models/SPWParentHood.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"
#include "widgets/SPWActionControl.h"
#include "widgets/SPWActionsCell.h"
#include "widgets/SPWGroupHeadCell.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWPersonCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTextDocument>

namespace {
// The route that loadRelations answers with the relation list.
const QString HoodRoute = QStringLiteral("/api/comment/getParenthoodList");

// One entry in the form addActions takes: an image name and a title.
QVariantMap action(const QString& image, const QString& title) {
    return QVariantMap{{"image", image}, {"title", title}};
}

// Every entry uses the same image, and titles differ only by their number, so each control can be
// told apart.
QVariantList actions(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(action(QStringLiteral("broadcast"), QStringLiteral("动作%1").arg(i)));
    return list;
}

// The name label holds rich text, so the label is parsed as HTML and the visible plain text is
// compared. The markup row then proves that a name such as <b>x</b> is shown as literal text.
QString plainName(const SPWPersonCell& cell) {
    QTextDocument document;
    document.setHtml(cell.nameLabel()->text());
    return document.toPlainText();
}

// A finger on the row, on the window as its list puts it there.
bool tapRow(SPWPersonCell& cell, QPoint at = QPoint(200, 10)) {
    // Each step returns false instead of asserting, so the caller's QVERIFY reports the failure.
    // The default point (200, 10) lies inside the 375 × 70 rows used here.
    if (!Finger::place(&cell))
        return false;
    cell.show();
    if (!Finger::tap(&cell, at))
        return false;
    // The recogniser acts once the touched view has had its release.
    QCoreApplication::processEvents();
    return true;
}
} // namespace

class ListCellsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // A new server for each test, so replies set by one test cannot answer another's requests.
        server = std::make_unique<FixtureServer>();
        env = std::make_unique<TestEnvironment>(server->baseUrl());
        SPWParentHood::resetSharedInstance();
    }
    // Tears down in the reverse order of init, after closing any popup a tap opened.
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        SPWParentHood::resetSharedInstance();
        env.reset();
        server.reset();
    }

    // Controls are 45 × 66 and each sits centred in an equal slot: four in 320 give 80-wide slots,
    // so x is 40 − 22.5 = 17.5 and then steps by 80. Two in 375 give slot centres 93.75 and
    // 281.25. The y of 12 is (90 − 66) / 2.
    void actionsSpreadEvenly_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<qreal>>("xs");
        QTest::newRow("four in 320") << 4 << qreal(320) << QList<qreal>{17.5, 97.5, 177.5, 257.5};
        QTest::newRow("one in 320") << 1 << qreal(320) << QList<qreal>{137.5};
        QTest::newRow("two in 375") << 2 << qreal(375) << QList<qreal>{71.25, 258.75};
        QTest::newRow("none") << 0 << qreal(320) << QList<qreal>{};
    }
    void actionsSpreadEvenly() {
        QFETCH(int, count);
        QFETCH(qreal, width);
        QFETCH(QList<qreal>, xs);
        SPWActionsCell cell;
        ViewGeometry::setFrame(&cell, QRectF(0, 0, width, 90));
        cell.addActions(actions(count));
        QCOMPARE(cell.actionControlArray().size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(ViewGeometry::frame(cell.actionControlArray().at(i)),
                     QRectF(xs.at(i), 12, 45, 66));
            // Controls belong to actionView, not to the cell itself.
            QCOMPARE(cell.actionControlArray().at(i)->parentWidget(), cell.actionView());
        }
    }

    // Two controls in 320 give 160-wide slots, so the first left edge is 80 − 22.5 = 57.5. The old
    // four must be gone from actionView, not merely hidden.
    void actionsGivenAgainReplaceTheRow() {
        SPWActionsCell cell;
        ViewGeometry::setFrame(&cell, QRectF(0, 0, 320, 90));
        cell.addActions(actions(4));
        cell.addActions({action("broadcast", "一"), action("broadcast", "二")});
        QCOMPARE(cell.actionControlArray().size(), 2);
        QCOMPARE(cell.actionView()->findChildren<SPWActionControl*>().size(), 2);
        QCOMPARE(cell.actionControlArray().at(1)->textLabel()->text(), QStringLiteral("二"));
        QCOMPARE(ViewGeometry::left(cell.actionControlArray().first()), 57.5);
    }

    void tapReportsIndex() {
        SPWActionsCell cell;
        ViewGeometry::setFrame(&cell, QRectF(0, 0, 320, 90));
        cell.addActions(actions(4));
        QVERIFY(Finger::place(&cell));
        cell.show();
        // Without a callback a tap does nothing.
        QVERIFY(Finger::tap(cell.actionControlArray().at(0)));
        QList<quint64> taps;
        cell.setCallback([&taps](quint64 index) { taps.append(index); });
        QVERIFY(Finger::tap(cell.actionControlArray().at(2)));
        QCOMPARE(taps, QList<quint64>{2});
        // Items from a replaced row report their index in the new row.
        cell.addActions(actions(2));
        QVERIFY(Finger::tap(cell.actionControlArray().at(1)));
        QCOMPARE(taps, (QList<quint64>{2, 1}));
    }

    // In a 45 × 66 control the picture is a 45 × 45 square at the top, and the caption fills the
    // remaining height at the bottom.
    void controlLaysOutRoundPictureAndCaption() {
        SPWActionControl control(QRectF(0, 0, 45, 66));
        control.updateControlWithImage(Image(), QStringLiteral("成长记录"));
        QCOMPARE(ViewGeometry::frame(control.imageView()), QRectF(0, 0, 45, 45));
        const qreal h = ViewGeometry::height(control.textLabel());
        QVERIFY(h > 0);
        QCOMPARE(ViewGeometry::frame(control.textLabel()), QRectF(0, 66 - h, 45, h));
        QCOMPARE(control.textLabel()->textColor(), QColor::fromRgbF(0.4f, 0.4f, 0.4f));
        QCOMPARE(control.textLabel()->font().pixelSize(), 12);
        control.setTextColor(Qt::red);
        QCOMPARE(control.textLabel()->textColor(), QColor(Qt::red));
        // A hidden widget is laid out again when it is shown.
        control.show();
        // Once shown, a new 60 × 90 frame makes the picture 60 × 60 and keeps the caption on the
        // bottom edge.
        ViewGeometry::setFrame(&control, QRectF(0, 0, 60, 90));
        QCOMPARE(ViewGeometry::frame(control.imageView()), QRectF(0, 0, 60, 60));
        QCOMPARE(ViewGeometry::bottom(control.textLabel()), 90.0);
    }

    // The fixture serves a 6 × 6 blue PNG. An empty URL keeps the placeholder. A real URL shows
    // the placeholder until the download finishes, and QTRY_COMPARE runs the event loop until it
    // does.
    void controlShowsPlaceholderUntilPictureArrives() {
        FixtureReply reply;
        reply.contentType = "image/png";
        reply.body = FixtureServer::png(QSize(6, 6), Qt::blue);
        server->setReply("GET", "/avatar.png", reply);
        SPWActionControl control(QRectF(0, 0, 45, 66));
        const QSize placeholder = SPWActionControl::placeholderImage().pixelSize();
        control.updateControlWithURL(QUrl(), QStringLiteral("老师"));
        QCOMPARE(control.imageView()->image().pixelSize(), placeholder);
        // The path is appended directly, so baseUrl is expected to end with a slash.
        control.updateControlWithURL(QUrl(server->baseUrl() + "avatar.png"),
                                     QStringLiteral("老师"));
        QCOMPARE(control.imageView()->image().pixelSize(), placeholder);
        QTRY_COMPARE(control.imageView()->image().pixelSize(), QSize(6, 6));
        QCOMPARE(control.textLabel()->text(), QStringLiteral("老师"));
    }

    void groupHead() {
        SPWGroupHeadCell cell;
        // The reuse identifier is expected to equal the class name.
        QCOMPARE(cell.reuseIdentifier(), QStringLiteral("SPWGroupHeadCell"));
        QImage bitmap(4, 4, QImage::Format_ARGB32);
        bitmap.fill(Qt::green);
        cell.updateCellWithImage(Image(bitmap), QStringLiteral("班级动态"));
        QCOMPARE(cell.titleLable()->text(), QStringLiteral("班级动态"));
        QCOMPARE(cell.headImageView()->image().pixelSize(), QSize(4, 4));
        // A null image must clear the earlier picture rather than keep it.
        cell.updateCellWithImage(Image(), QStringLiteral("通知"));
        QVERIFY(cell.headImageView()->image().isNull());
        QCOMPARE(cell.titleLable()->text(), QStringLiteral("通知"));
    }

    // The name reads as the person's name, four spaces, the child's name, 的, then the relation
    // title. Ids match whether given as a number or as text, as "4" shows. An unknown id gives an
    // empty title, and a missing name or child leaves its part empty.
    void familyRow_data() {
        QTest::addColumn<QVariantMap>("person");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("name");
        QTest::newRow("father") << QVariantMap{{"name", "王大明"}, {"relation", 1}} << "小明"
                                << "王大明    小明的爸爸";
        QTest::newRow("relation as text")
            << QVariantMap{{"name", "李芳"}, {"relation", "4"}} << "小明"
            << "李芳    小明的奶奶";
        QTest::newRow("unknown relation")
            << QVariantMap{{"name", "王大明"}, {"relation", 9}} << "小明"
            << "王大明    小明的";
        QTest::newRow("no child name")
            << QVariantMap{{"name", "王大明"}, {"relation", 2}} << QString() << "王大明    的妈妈";
        QTest::newRow("no name") << QVariantMap{{"relation", 2}} << "小明"
                                 << "    小明的妈妈";
        QTest::newRow("markup stays text")
            << QVariantMap{{"name", "<b>x</b>"}, {"relation", 1}} << "小明"
            << "<b>x</b>    小明的爸爸";
    }
    void familyRow() {
        QFETCH(QVariantMap, person);
        QFETCH(QString, child);
        QFETCH(QString, name);
        // Must come before filling the cell, or the relation titles would be missing from the
        // name.
        loadRelations();
        SPWPersonCell cell;
        // Added to every row, so phone and address can be checked the same way whatever the row.
        person.insert("mobile", "13800138000");
        person.insert("address", "北京市海淀区");
        cell.updateCellWithPerson(person, child);
        QCOMPARE(plainName(cell), name);
        QCOMPARE(cell.phoneLabel()->text(), QStringLiteral("13800138000"));
        QCOMPARE(cell.addressLabel()->text(), QStringLiteral("北京市海淀区"));
        QCOMPARE(cell.mobile(), QStringLiteral("13800138000"));
        // Without a picture address the placeholder shows.
        QVERIFY(!cell.headIcon()->image().isNull());
    }

    void staffRow() {
        SPWPersonCell cell;
        cell.updateCellWithData({{"name", "张老师"}, {"job", "班主任"}, {"mobile", "13900139000"}});
        // Staff names read as the name, three spaces and the job; a missing job leaves the three
        // spaces at the end, as seen below.
        QCOMPARE(plainName(cell), QStringLiteral("张老师   班主任"));
        QCOMPARE(cell.phoneLabel()->text(), QStringLiteral("13900139000"));
        // A contact without a name keeps the earlier name; everything else is replaced.
        cell.updateCellWithData({{"job", "园长"}, {"mobile", "13700137000"}});
        QCOMPARE(plainName(cell), QStringLiteral("张老师   班主任"));
        QCOMPARE(cell.phoneLabel()->text(), QStringLiteral("13700137000"));
        cell.updateCellWithData({{"name", "赵园长"}});
        QCOMPARE(plainName(cell), QStringLiteral("赵园长   "));
        QCOMPARE(cell.phoneLabel()->text(), QString());
    }

    // Filling the same cell five times must not pile up five tap handlers; one tap gives exactly
    // one popup.
    void reusedRowOffersOneCallPerTap() {
        SPWPersonCell cell;
        ViewGeometry::setFrame(&cell, QRectF(0, 0, 375, 70));
        cell.show();
        for (int i = 0; i < 5; ++i)
            cell.updateCellWithData({{"name", "张老师"}, {"mobile", "13900139000"}});
        // On the avatar too: it is someone else's picture, not a photo to choose.
        QVERIFY(tapRow(cell, cell.headIcon()->geometry().center()));
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
        QVERIFY(UiTestHooks::visiblePopups().first().message.contains("13900139000"));
        UiTestHooks::dismissAllPopups();
        QVERIFY(tapRow(cell));
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups.first().message.contains("13900139000"));
    }

    // A missing key and an empty string must both count as no mobile.
    void rowWithoutMobileIgnoresTaps_data() {
        QTest::addColumn<QVariantMap>("data");
        QTest::newRow("missing") << QVariantMap{{"name", "张老师"}};
        QTest::newRow("empty") << QVariantMap{{"name", "张老师"}, {"mobile", ""}};
    }
    void rowWithoutMobileIgnoresTaps() {
        QFETCH(QVariantMap, data);
        SPWPersonCell cell;
        ViewGeometry::setFrame(&cell, QRectF(0, 0, 375, 70));
        cell.show();
        // The earlier contact had a number, so this checks that new data without one clears it
        // instead of reusing it.
        cell.updateCellWithData({{"name", "前一行"}, {"mobile", "13900139000"}});
        cell.updateCellWithData(data);
        QVERIFY(tapRow(cell));
        QVERIFY(!UiTestHooks::isPopupVisible());
        QCOMPARE(cell.phoneLabel()->text(), QString());
    }

    // A cell never filled must ignore taps.
    void unfilledRowIgnoresTaps() {
        SPWPersonCell cell;
        ViewGeometry::setFrame(&cell, QRectF(0, 0, 375, 70));
        cell.show();
        QVERIFY(tapRow(cell));
        QVERIFY(!UiTestHooks::isPopupVisible());
    }

private:
    void loadRelations() {
        // Ids are mixed: numbers for 1 and 2 and the text "4", to check that lookup accepts both
        // forms.
        auto relation = [](const QJsonValue& id, const QString& title) {
            return QJsonObject{{"id", id}, {"title", title}};
        };
        const QJsonArray list{relation(1, "爸爸"), relation(2, "妈妈"), relation("4", "奶奶")};
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, list));
        // Waits, running the event loop, until the shared instance holds the list the fixture
        // served.
        QTRY_VERIFY(SPWParentHood::sharedInstance()->parentHood());
    }

    // Created in init and released in cleanup; the environment is aimed at this server's base URL.
    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<TestEnvironment> env;
};

QTEST_MAIN(ListCellsTest)
#include "tst_listcells.moc"

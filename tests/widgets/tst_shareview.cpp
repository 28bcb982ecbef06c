/*
 * Checks the share sheet: its layout scaled by screen width over 375, its texts and colours, how
 * ShowShareView toggles it open and shut, and which delegate calls each control makes. Animations
 * run at zero duration, so one settle() pass finishes any slide; one test slows them down to watch
 * the sheet while it closes. The delegate cases cover one that records every choice, one that
 * serves chats only, no delegate at all, and one destroyed before the tap.
 */
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "support/Finger.h"
#include "widgets/SPWShareView.h"

#include <QTest>

namespace {
// Each choice becomes a word.
class Chooser : public QObject, public SPWShareViewDelegate {
public:
    // One word is added per report, in the order the reports arrive.
    QStringList lines;
    void ShareToWeiXinFriend() override { lines.append(QStringLiteral("chat")); }
    void ShareToWeiXinCircleFriend() override { lines.append(QStringLiteral("moments")); }
    void ShareToWeiBo() override { lines.append(QStringLiteral("micro-blog")); }
};

// Serves chats only.
class ChatOnly : public SPWShareViewDelegate {
public:
    // Only the chat choice is implemented; the other two are left to SPWShareViewDelegate's own
    // defaults.
    int chats = 0;
    void ShareToWeiXinFriend() override { ++chats; }
};

// With zero durations, one event pass lets a finished slide hide or show the sheet.
void settle() {
    QCoreApplication::processEvents();
}

// Puts the sheet on the window and slides it up, as the screen that shares does.
bool open(SPWShareView& sheet) {
    // The sheet must be on a window before taps reach it; if placing fails, opening fails.
    if (!Finger::place(&sheet))
        return false;
    sheet.ShowShareView();
    settle();
    // Opening succeeded if the sheet is visible after the slide.
    return !sheet.isHidden();
}
} // namespace

class ShareViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animation::setDurationFactor(0); }
    // sizesFollowScreenWidth changes the screen size, so it is reset after every test.
    void cleanup() { ScreenMetrics::reset(); }

    void sizesFollowScreenWidth_data() {
        QTest::addColumn<qreal>("width");
        QTest::newRow("375") << qreal(375);
        QTest::newRow("414") << qreal(414);
        QTest::newRow("320") << qreal(320);
    }
    void sizesFollowScreenWidth() {
        QFETCH(qreal, width);
        const qreal height = 667;
        ScreenMetrics::setSize(QSizeF(width, height));
        // For widths of 375, 414 and 320 the rate is 1.0, 1.104 and about 0.853.
        const qreal r = width / 375;
        QCOMPARE(SPWShareView::GetLengthAdaptRate(), r);
        SPWShareView sheet(QRectF(0, 0, width, height));
        QVERIFY(sheet.isHidden());
        QCOMPARE(ViewGeometry::backgroundColor(&sheet), QColor(0, 0, 0, 153));
        // While closed, the 280r-tall panel sits just below the screen at y = height.
        QCOMPARE(ViewGeometry::frame(sheet.shareView()), QRectF(0, height, width, 280 * r));
        QCOMPARE(ViewGeometry::frame(sheet.backdropButton()),
                 QRectF(0, 0, width, height - 280 * r));
        QCOMPARE(ViewGeometry::frame(sheet.cancelButton()),
                 QRectF((width - 300 * r) / 2, 280 * r - 65 * r, 300 * r, 45 * r));
        QCOMPARE(sheet.targetButtons().size(), 3);
        // Three 50r buttons at a 115r pitch span 280r, so the row starts at (width - 280r) / 2,
        // which is 47.5 at a width of 375.
        const qreal firstX = (width - 150 * r - 130 * r) / 2;
        for (int i = 0; i < 3; ++i) {
            Button* button = sheet.targetButtons().at(i);
            QCOMPARE(ViewGeometry::frame(button),
                     QRectF(firstX + i * 115 * r, 50 * r + 1 + 45 * r, 50 * r, 50 * r));
            QCOMPARE(ViewGeometry::tag(button), 1000 + i);
            QCOMPARE(ViewGeometry::centerX(sheet.targetLabels().at(i)),
                     ViewGeometry::centerX(button));
            // Labels are 20 points wider than their buttons, and that 20 is not scaled.
            QCOMPARE(ViewGeometry::width(sheet.targetLabels().at(i)), 50 * r + 20);
            QCOMPARE(ViewGeometry::top(sheet.targetLabels().at(i)),
                     ViewGeometry::bottom(button) + 10 * r);
        }
        // The row is centred on the panel.
        QCOMPARE(ViewGeometry::centerX(sheet.targetButtons().at(1)), width / 2);
        QCOMPARE(ViewGeometry::centerX(sheet.headingLabel()), width / 2);
        QCOMPARE(ViewGeometry::centerY(sheet.headingLabel()), 50 * r + 1);
        // The heading keeps a fixed width of 70 at every screen width.
        QCOMPARE(ViewGeometry::width(sheet.headingLabel()), 70.0);
    }

    void texts() {
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        QCOMPARE(sheet.headingLabel()->text(), QStringLiteral("推荐APP"));
        QStringList titles;
        for (Label* label : sheet.targetLabels())
            titles.append(label->text());
        QCOMPARE(titles, (QStringList{"微信", "朋友圈", "新浪微博"}));
        QCOMPARE(sheet.cancelButton()->title(), QStringLiteral("取 消"));
        QCOMPARE(sheet.cancelButton()->titleColor(), QColor(Qt::white));
        QVERIFY(sheet.cancelButton()->titleFont().bold());
        QCOMPARE(ViewGeometry::backgroundColor(sheet.cancelButton()), QColor(77, 201, 227));
    }

    // Each call flips the state: the first opens the sheet with the panel top at 667 - 280 = 387,
    // the second closes it, and the third opens it again.
    void opensAndCloses() {
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        sheet.ShowShareView();
        settle();
        QVERIFY(!sheet.isHidden());
        QCOMPARE(ViewGeometry::alpha(&sheet), 1.0);
        QCOMPARE(ViewGeometry::top(sheet.shareView()), 667.0 - 280);

        sheet.ShowShareView();
        settle();
        QVERIFY(sheet.isHidden());
        QCOMPARE(ViewGeometry::top(sheet.shareView()), 667.0);

        // And open again.
        sheet.ShowShareView();
        settle();
        QVERIFY(!sheet.isHidden());
        QCOMPARE(ViewGeometry::top(sheet.shareView()), 667.0 - 280);
    }

    // The state is read right after the tap, and the factor is put back before the checks, so a
    // failing check cannot leave slow animations for later tests.
    void closingStaysVisibleUntilTheAnimationEnds() {
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        QVERIFY(open(sheet));
        // The slide takes its time here, so the sheet is seen while it closes.
        Animation::setDurationFactor(1);
        const bool tapped = Finger::tap(sheet.cancelButton());
        const bool shownWhileClosing = !sheet.isHidden();
        QTRY_VERIFY(sheet.isHidden());
        Animation::setDurationFactor(0);
        QVERIFY(tapped);
        QVERIFY(shownWhileClosing);
    }

    void eachTargetIsReportedAndCloses_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("report");
        QTest::newRow("chat") << 0 << "chat";
        QTest::newRow("moments") << 1 << "moments";
        QTest::newRow("micro-blog") << 2 << "micro-blog";
    }
    void eachTargetIsReportedAndCloses() {
        QFETCH(int, index);
        QFETCH(QString, report);
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        Chooser chooser;
        sheet.setPropDelegate(&chooser);
        QVERIFY(open(sheet));
        QVERIFY(Finger::tap(sheet.targetButtons().at(index)));
        // Reported before the panel starts closing.
        QCOMPARE(chooser.lines, QStringList{report});
        settle();
        QVERIFY(sheet.isHidden());
        QCOMPARE(ViewGeometry::top(sheet.shareView()), 667.0);
    }

    void closingControlsReportNothing_data() {
        QTest::addColumn<bool>("backdrop");
        QTest::newRow("backdrop") << true;
        QTest::newRow("cancel") << false;
    }
    void closingControlsReportNothing() {
        QFETCH(bool, backdrop);
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        Chooser chooser;
        sheet.setPropDelegate(&chooser);
        QVERIFY(open(sheet));
        QVERIFY(Finger::tap(backdrop ? sheet.backdropButton() : sheet.cancelButton()));
        settle();
        QVERIFY(chooser.lines.isEmpty());
        QVERIFY(sheet.isHidden());
    }

    // The moments target is not served by this delegate, so tapping it only closes the sheet and
    // the chat count stays at zero.
    void unservedTargetOnlyCloses() {
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        ChatOnly delegate;
        sheet.setPropDelegate(&delegate);
        QVERIFY(open(sheet));
        QVERIFY(Finger::tap(sheet.targetButtons().at(1)));
        settle();
        QCOMPARE(delegate.chats, 0);
        QVERIFY(sheet.isHidden());
    }

    void withoutDelegateOnlyCloses() {
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        QVERIFY(open(sheet));
        QVERIFY(Finger::tap(sheet.targetButtons().at(0)));
        settle();
        QVERIFY(sheet.isHidden());
    }

    // The delegate is destroyed before the tap, and the target must still close the sheet.
    void goneDelegateIsNotCalled() {
        SPWShareView sheet(QRectF(0, 0, 375, 667));
        {
            Chooser chooser;
            sheet.setPropDelegate(&chooser);
        }
        QVERIFY(open(sheet));
        QVERIFY(Finger::tap(sheet.targetButtons().at(2)));
        settle();
        QVERIFY(sheet.isHidden());
    }
};

QTEST_MAIN(ShareViewTest)
#include "tst_shareview.moc"

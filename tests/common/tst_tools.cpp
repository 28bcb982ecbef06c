/*
 * Tests SPWTools helpers: phone and password checks, date texts worked out in the Shanghai zone, a
 * confirmation popup before dialling, the screen chosen for each push type, a Gaussian blur, and
 * where credentials are stored. init gives each test a new TestEnvironment. cleanup dismisses
 * popups and resets the shared application and the storyboards, and only then drops that
 * environment. Tests that depend on the current time pin Clock to an instant taken from their data
 * row. The blur tests compare their results with fullSizeBlur, a plain separable blur defined
 * here.
 */
#include "app/SPWStoryboards.h"
#include "common/SPWTools.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "support/TestEnvironment.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// Zone of every instant built by at, so the rows read as Shanghai wall-clock times.
const QTimeZone Shanghai("Asia/Shanghai");

// Seconds and the time of day default to zero, so at(2026, 12, 14) is midnight at the start of
// that day in Shanghai.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Shanghai);
}

// A Gaussian blur of the whole picture at its own size, edges clamped: what the blur is to look
// like, however it is computed.
QImage fullSizeBlur(const QImage& picture, double sigma) {
    // Kernel radius is three sigma rounded up; sigma 5 gives half 15, so the kernel has 31 taps
    // from -15 to 15.
    const int half = int(std::ceil(sigma * 3));
    std::vector<double> kernel;
    double sum = 0;
    // emplace_back returns the new element, so sum gathers the unnormalised weights that step 128
    // divides by.
    for (int i = -half; i <= half; ++i)
        sum += kernel.emplace_back(std::exp(-(i * i) / (2 * sigma * sigma)));
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Two one-dimensional passes, first across the rows and then down the columns, give the
    // two-dimensional Gaussian because it is separable.
    for (const bool across : {true, false}) {
        QImage out(image.size(), image.format());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                double c[4] = {0, 0, 0, 0};
                for (int k = -half; k <= half; ++k) {
                    // Indices past the border are clamped, so the edge pixel stands in for
                    // everything beyond it.
                    const QRgb p =
                        image.pixel(across ? std::clamp(x + k, 0, image.width() - 1) : x,
                                    across ? y : std::clamp(y + k, 0, image.height() - 1));
                    const double w = kernel[size_t(k + half)] / sum;
                    c[0] += w * qRed(p), c[1] += w * qGreen(p), c[2] += w * qBlue(p);
                    c[3] += w * qAlpha(p);
                }
                // Adding 0.5 before truncating rounds each non-negative channel sum to the nearest
                // integer.
                out.setPixel(
                    x, y,
                    qRgba(int(c[0] + 0.5), int(c[1] + 0.5), int(c[2] + 0.5), int(c[3] + 0.5)));
            }
        // The second pass reads the output of the first.
        image = out;
    }
    return image;
}

// The largest difference of a channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // Walks the size of a only, so b must be at least as large.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}
} // namespace

class ToolsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    // A factor of zero makes animations take no time, so popups appear and go without the tests
    // waiting.
    void initTestCase() { Animation::setDurationFactor(0); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    // Popups and the shared application are cleared before the environment goes, so nothing left
    // by one test shows up in the next.
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        Application::shared()->reset();
        Storyboard::clear();
        m_env.reset();
    }

    // Account form checks

    void validPhoneNumber_data() {
        // Eleven digits starting 13, 14, 15, 17 or 18 pass; the prefixes 12, 16 and 19, blanks,
        // letters and other lengths are refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("13") << "13800138000" << true;
        QTest::newRow("14") << "14700138000" << true;
        QTest::newRow("15") << "15912345678" << true;
        QTest::newRow("17") << "17012345678" << true;
        QTest::newRow("18") << "18612345678" << true;
        QTest::newRow("12") << "12812345678" << false;
        QTest::newRow("16") << "16612345678" << false;
        QTest::newRow("19") << "19912345678" << false;
        QTest::newRow("bar then nine digits") << "1|123456789" << true;
        QTest::newRow("twelve digits") << "138001380001" << false;
        QTest::newRow("ten digits") << "1380013800" << false;
        QTest::newRow("leading blank") << " 13800138000" << false;
        QTest::newRow("trailing blank") << "13800138000 " << false;
        QTest::newRow("letter") << "1380013800a" << false;
        QTest::newRow("empty") << "" << false;
    }

    void validPhoneNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(SPWTools::validPhoneNumber(text), valid);
    }

    void validPassword_data() {
        // Lengths 6 through 19 pass; 5 and 20 are the refused bounds on either side.
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("5") << 5 << false;
        QTest::newRow("6") << 6 << true;
        QTest::newRow("19") << 19 << true;
        QTest::newRow("20") << 20 << false;
    }

    void validPassword() {
        QFETCH(int, length);
        QFETCH(bool, valid);
        QCOMPARE(SPWTools::validPassword(QString(length, QChar('a'))), valid);
    }

    // Dates

    void lastFourYears_data() {
        // Answers the current year in the app's zone and the three before it, oldest first, each
        // with the 级 suffix.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("years");
        QTest::newRow("2016") << at(2016, 6, 1, 12)
                              << QStringList{"2013级", "2014级", "2015级", "2016级"};
        // 16:30 UTC on New Year's Eve is already the new year in Shanghai.
        QTest::newRow("new year in the app's zone")
            << QDateTime(QDate(2026, 12, 31), QTime(16, 30), QTimeZone::utc())
            << QStringList{"2024级", "2025级", "2026级", "2027级"};
    }

    void lastFourYears() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, years);
        Clock::pin(now);
        QCOMPARE(SPWTools::lastFourYears(), years);
    }

    void dateTextsUseTheAppsTimeZone() {
        // 17:05 UTC is 01:05 on the next day at UTC+8, so both the date and the time show 2 March.
        const QDateTime instant(QDate(2026, 3, 1), QTime(17, 5), QTimeZone::utc());
        QCOMPARE(SPWTools::dateString(instant, "yyyy-MM-dd HH:mm"), QString("2026-03-02 01:05"));
        QCOMPARE(SPWTools::timeString(instant, "HH:mm"), QString("01:05"));
        QCOMPARE(SPWTools::year(instant), 2026);
    }

    void growTimeString_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("post");
        QTest::addColumn<QString>("text");
        // Now is 11:01:00; most rows measure back from it.
        const QDateTime now = at(2026, 12, 14, 11, 1);
        QTest::newRow("same minute") << now << at(2026, 12, 14, 11, 1) << "刚刚";
        // 11:00:59 is one second before now, yet the row expects one minute, so minutes go by the
        // clock minute, not by elapsed seconds.
        QTest::newRow("minutes") << now << at(2026, 12, 14, 11, 0, 59) << "1分钟前";
        QTest::newRow("later in the minute is still now")
            << at(2026, 12, 14, 11, 1, 5) << at(2026, 12, 14, 11, 1, 50) << "刚刚";
        // 10:59 is two minutes before 11:01, yet the row expects one hour, so hours go by the
        // clock hour as well.
        QTest::newRow("hour by the clock") << now << at(2026, 12, 14, 10, 59) << "1小时前";
        QTest::newRow("hours") << now << at(2026, 12, 14, 0, 5) << "11小时前";
        // Posts ahead of now, whether by minutes or by hours, read as 刚刚.
        QTest::newRow("ahead in the same hour") << now << at(2026, 12, 14, 11, 3) << "刚刚";
        QTest::newRow("ahead by hours") << now << at(2026, 12, 14, 13, 0) << "刚刚";
        // Older than today but within this year shows month, day, hour and minute; an earlier year
        // shows the date only.
        QTest::newRow("earlier this year") << now << at(2026, 3, 5, 8, 7) << "03月05日08时07分";
        QTest::newRow("yesterday") << now << at(2026, 12, 13, 23, 59) << "12月13日23时59分";
        QTest::newRow("last year") << now << at(2025, 12, 14, 11, 1) << "2025年12月14日";
        // 23:00 UTC on the 13th is 07:00 on the 14th in Shanghai, thirty minutes before the pinned
        // 07:30.
        QTest::newRow("shanghai day, not utc")
            << at(2026, 12, 14, 7, 30)
            << QDateTime(QDate(2026, 12, 13), QTime(23, 0), QTimeZone::utc()) << "30分钟前";
    }

    void growTimeString() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, post);
        QFETCH(QString, text);
        Clock::pin(now);
        QCOMPARE(SPWTools::growTimeString(post), text);
    }

    void daysBetween_data() {
        // Spans of a day or more read as whole days with 天; for shorter spans the rows pick 上午
        // when the start is before 06:00 and 下午 from 06:00 on.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("two days") << at(2026, 12, 14, 8) << at(2026, 12, 16, 8) << "2天";
        QTest::newRow("one day") << at(2026, 12, 14) << at(2026, 12, 15) << "1天";
        QTest::newRow("fraction of a second ignored")
            << at(2026, 12, 14) << at(2026, 12, 15).addMSecs(400) << "1天";
        QTest::newRow("noon start, half a day")
            << at(2026, 12, 14, 12) << at(2026, 12, 15) << "下午";
        QTest::newRow("midnight start, to noon")
            << at(2026, 12, 14) << at(2026, 12, 14, 12) << "上午";
        QTest::newRow("05:59 is morning")
            << at(2026, 12, 14, 5, 59, 59) << at(2026, 12, 14, 12) << "上午";
        QTest::newRow("06:00 is afternoon")
            << at(2026, 12, 14, 6) << at(2026, 12, 14, 12) << "下午";
    }

    void daysBetween() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QCOMPARE(SPWTools::daysBetween(start, end), text);
    }

    void isBirhhday_data() {
        // The window holds a birthday's month and day in any year from today through 15 days
        // ahead.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("birthday");
        QTest::addColumn<bool>("inWindow");
        const QDateTime now = at(2026, 12, 14, 9, 30);
        // A birthday late in the day still counts on the same date, so only the calendar day
        // matters.
        QTest::newRow("today, another year") << now << at(2021, 12, 14, 23, 0) << true;
        QTest::newRow("15 days ahead") << now << at(2021, 12, 29) << true;
        QTest::newRow("16 days ahead") << now << at(2021, 12, 30) << false;
        QTest::newRow("yesterday") << now << at(2021, 12, 13) << false;
        // 2 January is eight days after 25 December, yet the row expects false, so the window does
        // not run past 31 December.
        QTest::newRow("early january from late december")
            << at(2026, 12, 25) << at(2022, 1, 2) << false;
        // 29 February is the 28th in a common year, and itself in a leap year.
        QTest::newRow("leap day, 15 days before the 28th")
            << at(2027, 2, 13) << at(2024, 2, 29) << true;
        QTest::newRow("leap day, 16 days before the 28th")
            << at(2027, 2, 12) << at(2024, 2, 29) << false;
        QTest::newRow("leap day on the 28th of a common year")
            << at(2027, 2, 28) << at(2024, 2, 29) << true;
        QTest::newRow("leap day past on march first") << at(2027, 3, 1) << at(2024, 2, 29) << false;
        QTest::newRow("leap day in a leap year") << at(2028, 2, 14) << at(2024, 2, 29) << true;
        // In a leap year the birthday is 29 February, one day after the 28th, so it still lies
        // ahead.
        QTest::newRow("leap day not yet on the 28th of a leap year")
            << at(2028, 2, 28) << at(2024, 2, 29) << true;
        QTest::newRow("leap day past on march first of a leap year")
            << at(2028, 3, 1) << at(2024, 2, 29) << false;
        // 20:00 UTC on the 13th is the 14th in Shanghai.
        QTest::newRow("birthday read in the app's zone")
            << now << QDateTime(QDate(2021, 12, 13), QTime(20, 0), QTimeZone::utc()) << true;
    }

    void isBirhhday() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, birthday);
        QFETCH(bool, inWindow);
        Clock::pin(now);
        // The birthday is passed as whole seconds since the epoch.
        QCOMPARE(SPWTools::isBirhhday(birthday.toSecsSinceEpoch()), inWindow);
    }

    void compareWithToday_data() {
        // Order is -1, 0 or 1 for before, on or after today, by calendar day; the rows take 14
        // December 2026 as today.
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("order");
        QTest::newRow("start of today") << at(2026, 12, 14) << 0;
        QTest::newRow("end of today") << at(2026, 12, 14, 23, 59) << 0;
        QTest::newRow("yesterday") << at(2026, 12, 13, 23, 59) << -1;
        QTest::newRow("tomorrow") << at(2026, 12, 15) << 1;
        // An earlier year comes first even with a later month, so the year is compared before the
        // month.
        QTest::newRow("last year, later month") << at(2025, 12, 31) << -1;
    }

    void compareWithToday() {
        QFETCH(QDateTime, date);
        QFETCH(int, order);
        QCOMPARE(int(SPWTools::compareWithToday(date)), order);
    }

    // Phone call

    void makePhoneCall_data() {
        // Confirming dials the number; only digits and the symbols +, * and # are kept. In the
        // fully encoded form, # appears as %23.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opened");
        QTest::newRow("confirmed") << "13800138000"
                                   << "确定"
                                   << "tel:13800138000";
        QTest::newRow("cancelled") << "13800138000"
                                   << "取消"
                                   << "";
        QTest::newRow("blanks and dashes dropped") << "138-0013 8000"
                                                   << "确定"
                                                   << "tel:13800138000";
        QTest::newRow("extension keys kept") << "+86 10 8888*1#"
                                             << "确定"
                                             << "tel:+86108888*1%23";
        // Query, path and letter characters are dropped, leaving only the dialable digits 100861.
        QTest::newRow("no address parts smuggled") << "10086?call=1/../x"
                                                   << "确定"
                                                   << "tel:100861";
        // Text with nothing dialable opens no address even when 确定 is tapped.
        QTest::newRow("nothing to dial") << "未知"
                                         << "确定"
                                         << "";
    }

    void makePhoneCall() {
        QFETCH(QString, number);
        QFETCH(QString, button);
        QFETCH(QString, opened);
        SPWTools::makePhoneCall(number);
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        // Exactly one popup is shown, with both buttons, before anything is dialled.
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().title, QString("打电话"));
        QCOMPARE(popups.first().message, "是否拨打电话：" + number);
        QCOMPARE(popups.first().buttonTitles, (QStringList{"取消", "确定"}));
        QVERIFY(UiTestHooks::tapPopupButton(button));
        const QList<QUrl> urls = Application::shared()->openedURLs();
        // A cancelled or undiallable call opens no address at all.
        QCOMPARE(urls.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(urls.first().toString(QUrl::FullyEncoded), opened);
    }

    // Screens and images

    // Only the types that name a screen answer one; the rest are the delegate's (home rebuilds)
    // or nobody's.
    void intoSpecifiedPage_data() {
        QTest::addColumn<int>("pushType");
        // Class name expected for the returned screen, the storyboard it must come from, and text
        // that must appear in the log.
        QTest::addColumn<QString>("screen"); // empty: nothing
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("console");
        const QString broadcasts = "SPWMessageViewController";
        QTest::newRow("1") << 1 << broadcasts << "Leader"
                           << "广播列表";
        QTest::newRow("3") << 3 << "SPWLeaveListViewController"
                           << "Teacher"
                           << "班级请假列表";
        QTest::newRow("4") << 4 << broadcasts << "Leader"
                           << "广播列表";
        QTest::newRow("5") << 5 << "SPWLeaveRecordViewController"
                           << "Parent"
                           << "请假历史";
        QTest::newRow("8") << 8 << "SPWReviewListViewController"
                           << "Parent"
                           << "评价历史:(园长回复评价)";
        QTest::newRow("9") << 9 << broadcasts << "Leader"
                           << "广播列表";
        // Type 15 gives a screen but writes nothing to the log.
        QTest::newRow("15") << 15 << "SPWRelationListViewController"
                            << "Parent"
                            << "";
        // Every type not listed above, from -1 up to 17, gives no screen and writes nothing to the
        // log.
        for (int type : {-1, 0, 2, 6, 7, 10, 11, 12, 13, 14, 16, 17})
            QTest::addRow("%d", type) << type << ""
                                      << ""
                                      << "";
    }

    void intoSpecifiedPage() {
        QFETCH(int, pushType);
        QFETCH(QString, screen);
        QFETCH(QString, storyboard);
        QFETCH(QString, console);
        // Registering every storyboard first lets IntoSpecifiedPage build screens from them.
        SPWStoryboards::registerAll();
        // Captures what is logged while the screen is chosen.
        LogCapture log;
        // The test owns the returned screen and deletes it at scope end.
        std::unique_ptr<ViewController> page(SPWTools::IntoSpecifiedPage(pushType));
        if (screen.isEmpty()) {
            QVERIFY(!page);
            QVERIFY(log.lines().isEmpty());
            return;
        }
        QVERIFY(page);
        QCOMPARE(QString(page->metaObject()->className()), screen);
        QCOMPARE(page->storyboardName(), storyboard);
        if (console.isEmpty())
            QVERIFY(log.lines().isEmpty());
        else
            QVERIFY(log.text().contains(console));
    }

    void gaussianImageBlursAndKeepsTheSize() {
        // A 40 by 20 picture, black on the left half and white from column 20 on.
        QImage bitmap(40, 20, QImage::Format_ARGB32);
        bitmap.fill(Qt::black);
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                bitmap.setPixel(x, y, qRgb(255, 255, 255));
        // The picture has scale 2; blurring with radius 3 must keep both its pixel size and that
        // scale.
        const Image blurred = SPWTools::gaussianImage(Image(bitmap, 2.0), 3);
        QCOMPARE(blurred.pixelSize(), QSize(40, 20));
        QCOMPARE(blurred.scale(), 2.0);
        const QImage out = blurred.bitmap();
        // The edge softens; the far sides keep their colour and the border does not darken.
        const int atEdge = qRed(out.pixel(19, 10));
        QVERIFY(atEdge > 40 && atEdge < 215);
        // Column 0 and column 39 lie far from the edge, so they keep pure black and pure white.
        QCOMPARE(qRed(out.pixel(0, 10)), 0);
        QCOMPARE(qRed(out.pixel(39, 0)), 255);
        // Radius 0 leaves the picture unchanged, so column 19 stays black.
        QCOMPARE(SPWTools::gaussianImage(Image(bitmap), 0).bitmap().pixel(19, 10), qRgb(0, 0, 0));
    }

    // A wide blur is computed on a smaller copy; it must look as the full-size blur does, the
    // border included: pictures with hard edges up to the border, and noise, the hardest case.
    void wideBlurLooksAsTheFullSizeBlur_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<qreal>("radius");
        QImage face(160, 160, QImage::Format_ARGB32_Premultiplied);
        // Clear background, so the border rows test how transparency blurs.
        face.fill(Qt::transparent);
        {
            QPainter painter(&face);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(187, 222, 251));
            painter.drawEllipse(QRectF(0, 0, 160, 160));
            painter.setBrush(QColor(33, 33, 33));
            painter.drawRoundedRect(QRectF(26, 38, 108, 112), 36, 36);
            painter.setBrush(QColor(255, 224, 189));
            painter.drawEllipse(QRectF(34, 44, 92, 88));
            painter.setPen(QPen(QColor(183, 28, 28), 3));
            painter.drawLine(60, 110, 100, 110);
        }
        QTest::newRow("an avatar, radius 5") << face << qreal(5);
        QImage noise(121, 77, QImage::Format_RGB32);
        // A fixed seed gives the same noise every run.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        QTest::newRow("noise, odd sizes, radius 5") << noise << qreal(5);
        QTest::newRow("noise, radius 9") << noise << qreal(9);
        QImage squares(97, 131, QImage::Format_ARGB32_Premultiplied);
        squares.fill(Qt::transparent);
        {
            QPainter painter(&squares);
            for (int y = 0; y < squares.height(); y += 3)
                for (int x = (y / 3) % 2 * 3; x < squares.width(); x += 6)
                    painter.fillRect(x, y, 3, 3, Qt::red);
        }
        QTest::newRow("squares on clear, radius 5") << squares << qreal(5);
        QTest::newRow("squares on clear, radius 4") << squares << qreal(4);
    }

    void wideBlurLooksAsTheFullSizeBlur() {
        QFETCH(QImage, picture);
        QFETCH(qreal, radius);
        const QImage blurred = SPWTools::gaussianImage(Image(picture), radius).bitmap();
        QCOMPARE(blurred.size(), picture.size());
        // Three levels of 255 in a channel: no eye tells them apart.
        const int difference = largestDifference(blurred, fullSizeBlur(picture, radius));
        // The actual difference is printed when the check fails.
        QVERIFY2(difference <= 3, qPrintable(QString::number(difference)));
    }

    // Credential store

    void passwordGoesToTheKeychainAndTheRestToTheSuite() {
        // The password goes only to the keychain and the cell number goes to the User suite;
        // getUserString reads the password back from wherever it was stored.
        SPWTools::setUserInfoWithDictionary(
            {{"SPWLogin_CellNumber", "13800138000"}, {"SPWLogin_Password", "secret1"}});
        QCOMPARE(UserDefaults::suite("User").string("SPWLogin_CellNumber"),
                 std::optional<QString>("13800138000"));
        QCOMPARE(UserDefaults::suite("User").string("SPWLogin_Password"), std::optional<QString>());
        QCOMPARE(Keychain::string("SPWLogin_Password"), std::optional<QString>("secret1"));
        QCOMPARE(SPWTools::getUserString("SPWLogin_Password"), std::optional<QString>("secret1"));

        // A null value for a key removes it, so reading it answers nothing.
        SPWTools::setUserInfoWithDictionary({{"SPWLogin_CellNumber", QVariant()}});
        QCOMPARE(SPWTools::getUserString("SPWLogin_CellNumber"), std::optional<QString>());
    }
};

QTEST_MAIN(ToolsTest)
#include "tst_tools.moc"

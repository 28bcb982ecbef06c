/*
 * Tests ProgressOverlay's queued calls on a bare host widget. show and hide calls take effect only
 * when the event loop runs, in call order, even when made from another thread. A toast removes
 * itself when its timer fires while progress stays. The toast plate hides the text beneath it, and
 * a toast whose host is deleted first is dropped. initTestCase sets animations to zero duration
 * and swaps timers for ManualTimer, so tests fire toast timers themselves instead of waiting.
 */
#include "platform/ui/Animation.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/ProgressOverlay.h"

#include <QLabel>
#include <QTest>
#include <QThread>

class ProgressOverlayTest : public QObject {
    Q_OBJECT
private:
    // Created in init and deleted in cleanup; goneHostIsSkipped deletes it itself and sets it to
    // null so that cleanup's delete does nothing.
    QWidget* host = nullptr;

    // Lists the host's overlays in the order overlays() gives, each as "progress" or "toast:" plus
    // its text, the same spelling the data table uses.
    QStringList visible() {
        QStringList result;
        for (ProgressOverlay* overlay : ProgressOverlay::overlays(host))
            result.append(overlay->mode() == ProgressOverlay::Mode::Toast
                              ? "toast:" + overlay->text()
                              : QStringLiteral("progress"));
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        Animation::setDurationFactor(0);
        Timer::setFactory(ManualTimer::factory());
    }
    void init() {
        host = new QWidget;
        host->resize(375, 603);
        // The record of recent toasts is shared across tests, so each test starts it empty.
        ProgressOverlay::clearRecentToasts();
    }
    void cleanup() { delete host; }

    void callsAreQueuedInOrder_data() {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("expected");
        // One hide removes everything shown before it, toasts included, and two progress calls
        // need only one hide. Later toasts stack rather than replace earlier ones, and a toast
        // after a hide survives it.
        QTest::newRow("hide then toast")
            << QStringList{"progress", "hide", "toast:失败"} << QStringList{"toast:失败"};
        QTest::newRow("toast then hide") << QStringList{"toast:已保存", "hide"} << QStringList{};
        QTest::newRow("two progress, one hide")
            << QStringList{"progress", "progress", "hide"} << QStringList{};
        QTest::newRow("toasts stack")
            << QStringList{"toast:一", "toast:二"} << QStringList{"toast:一", "toast:二"};
    }
    void callsAreQueuedInOrder() {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, expected);
        // Each call is "progress", "hide", or "toast:" plus text, whose six-character prefix
        // mid(6) strips.
        for (const QString& call : calls) {
            if (call == "progress")
                ProgressOverlay::showProgress(host);
            else if (call == "hide")
                ProgressOverlay::hide(host);
            else
                ProgressOverlay::showToast(call.mid(6), host);
        }
        // Nothing happens inside the calls, even on the main thread.
        QVERIFY(visible().isEmpty());
        // The queued calls run only here, in the order they were made.
        QCoreApplication::processEvents();
        QCOMPARE(visible(), expected);
    }

    void toastHidesItselfAfterItsDuration() {
        ProgressOverlay::showToast("没有网络连接", host);
        ProgressOverlay::showProgress(host);
        QCoreApplication::processEvents();
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"没有网络连接"});

        // Only the toast starts a timer, with the default of 2000 ms; the progress has none.
        QList<ManualTimer*> timers = ManualTimer::active();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first()->interval(), 2000);
        timers.first()->fire();
        // The progress stays; only the toast went.
        QCOMPARE(visible(), QStringList{"progress"});
        QVERIFY(ProgressOverlay::isProgressVisible(host));
    }

    void shortenedDurationAndCallsFromAnotherThread() {
        // The duration is shared state, so it is set to 10 ms here and restored to 2000 at the end
        // for later tests.
        ProgressOverlay::setToastDurationMs(10);
        QThread* worker = QThread::create([this] {
            ProgressOverlay::showProgress(host);
            ProgressOverlay::hide(host);
            ProgressOverlay::showToast("来自后台", host);
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCoreApplication::processEvents();
        // Calls made on the worker thread are applied on the main thread at processEvents, in the
        // worker's order.
        QCOMPARE(visible(), QStringList{"toast:来自后台"});
        QCOMPARE(ManualTimer::active().last()->interval(), 10);
        ManualTimer::fireAll();
        QVERIFY(visible().isEmpty());
        ProgressOverlay::setToastDurationMs(2000);
    }

    // A toast is drawn over a blank page and over a page full of black text: wherever the
    // plate shows over the blank page, the text page looks the same, so no text beneath shows
    // through it (a plate of black at 80 % is this grey over white, and black over text).
    void toastPlateHidesTheTextBeneath() {
        // Puts a full-size white page under a toast, blank or filled with 600 black characters,
        // and shows the toast at once. It grabs the host as RGB32, then removes the toast and the
        // page so the next shot starts bare.
        auto shot = [this](bool text) {
            auto* page = new QLabel(host);
            page->setText(text ? QString(600, QChar(0x6587)) : QString());
            page->setWordWrap(true);
            page->setGeometry(host->rect());
            page->setStyleSheet("color: black; background: white;");
            host->show();
            ProgressOverlay* toast = ProgressOverlay::showToastNow("网络不给力", host);
            const QImage image = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ProgressOverlay::hideNow(host);
            delete page;
            Q_UNUSED(toast);
            return image;
        };
        const QImage blank = shot(false);
        const QImage text = shot(true);
        // The grey is 255 × (1 − 0.8) = 51 in each channel: 80 % black over white.
        const QRgb plate = qRgb(51, 51, 51);
        int platePixels = 0;
        int showingThrough = 0;
        for (int y = 0; y < blank.height(); ++y) {
            for (int x = 0; x < blank.width(); ++x) {
                // Only pixels that are exactly plate grey on the blank page are compared.
                if (blank.pixel(x, y) != plate)
                    continue;
                ++platePixels;
                if (text.pixel(x, y) != plate)
                    ++showingThrough;
            }
        }
        // More than 1000 such pixels ensures the check covers a real area of plate.
        QVERIFY(platePixels > 1000);
        QCOMPARE(showingThrough, 0);
    }

    void goneHostIsSkipped() {
        // The queued toast's host is gone before the event loop runs, so the toast is dropped and
        // never recorded.
        ProgressOverlay::showToast("晚了", host);
        delete host;
        host = nullptr;
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }
};

QTEST_MAIN(ProgressOverlayTest)
#include "tst_progressoverlay.moc"

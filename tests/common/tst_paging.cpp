/*
 * Drives an SPWPaging object through scripted steps taken from a data table, then checks the
 * outcome of each step, the next page, whether more pages remain and whether a request is still
 * loading. The test keeps the last two stamps handed out by begin. An r step answers the newer one
 * and an s step answers the older one. A refused begin leaves both stamps as they were. For a
 * begin, the outcome string records whether a stamp came back; for a reply, it records whether
 * that stamp was current.
 */
#include "common/SPWPaging.h"

#include <QTest>

// Steps a list's paging goes through, written as one letter each: b begin, r<N> the reply to the
// last begun request with N entries, s<N> the same for the stale request begun before it, f
// failure of the last request, o start over, F start over with another filter.
class PagingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepsDecideTheNextPage_data() {
        QTest::addColumn<qint64>("firstPage");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<qint64>("page"); // next page afterwards (-1: no more pages)
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("outcomes"); // per step: + begun/taken, - refused/dropped
        QTest::newRow("full page, then the next")
            << qint64(0) << QStringList{"b", "r20", "b"} << qint64(1) << true << "+++";
        QTest::newRow("short page ends the list")
            << qint64(0) << QStringList{"b", "r20", "b", "r0", "b"} << qint64(-1) << false
            << "++++-";
        QTest::newRow("school-wide lists count from 1")
            << qint64(1) << QStringList{"b", "r25"} << qint64(2) << false << "++";
        QTest::newRow("one request in flight")
            << qint64(0) << QStringList{"b", "b"} << qint64(0) << true << "+-";
        // Here o between the two begins makes the first stamp stale, so its reply s20 is dropped;
        // the newer r20 is taken and moves the next page from 0 to 1.
        QTest::newRow("a pull makes the appearance's page stale")
            << qint64(0) << QStringList{"b", "o", "b", "s20", "r20"} << qint64(1) << false
            << "+++-+";
        // F between the begins makes the first stamp stale, so s5 is dropped, and the second begin
        // is still in flight, hence loading stays true and the page stays 0.
        QTest::newRow("a new filter drops the old reply")
            << qint64(0) << QStringList{"b", "F", "b", "s5"} << qint64(0) << true << "+++-";
        QTest::newRow("a failure lets the same page go again")
            << qint64(0) << QStringList{"b", "r20", "b", "f", "b"} << qint64(1) << true << "+++++";
        QTest::newRow("starting over after the end")
            << qint64(0) << QStringList{"b", "r3", "o", "b"} << qint64(0) << true << "++++";
    }

    void stepsDecideTheNextPage() {
        QFETCH(qint64, firstPage);
        QFETCH(QStringList, steps);
        QFETCH(qint64, page);
        QFETCH(bool, loading);
        QFETCH(QString, outcomes);
        SPWPaging paging(firstPage);
        // Newest stamp that begin returned; every r and f step dereferences it, so a table must
        // begin before it replies or fails.
        std::optional<SPWPaging::Stamp> last;
        std::optional<SPWPaging::Stamp> before;
        QString seen;
        for (const QString& step : steps) {
            const QChar kind = step.at(0);
            if (kind == 'b') {
                const auto stamp = paging.begin();
                if (stamp) {
                    // Shifts the older stamp down only when begin succeeded, so a refused begin
                    // does not turn the in-flight stamp into a stale one.
                    before = last;
                    last = stamp;
                }
                seen += stamp ? '+' : '-';
            } else if (kind == 'r' || kind == 's') {
                const SPWPaging::Stamp stamp = kind == 'r' ? *last : *before;
                // Currency is read before received is called, because taking a reply can change
                // which stamp is current.
                const bool current = paging.isCurrent(stamp);
                paging.received(stamp, step.mid(1).toInt());
                seen += current ? '+' : '-';
            } else if (kind == 'f') {
                paging.failed(*last);
                seen += '+';
            } else {
                if (kind == 'F')
                    paging.startOver(QStringLiteral("other"));
                else
                    paging.startOver();
                seen += '+';
            }
        }
        QCOMPARE(seen, outcomes);
        // A page of -1 in the table stands for SPWPaging::NoMorePages.
        QCOMPARE(paging.page(), page < 0 ? SPWPaging::NoMorePages : page);
        QCOMPARE(paging.hasMorePages(), page >= 0);
        QCOMPARE(paging.isLoading(), loading);
    }
};

QTEST_MAIN(PagingTest)
#include "tst_paging.moc"

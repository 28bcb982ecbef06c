#include "platform/ui/LayoutGuard.h"

#include <QTest>

class LayoutGuardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A reload asked for inside a pass ends the passes, even when more layout was asked for, and
    // is handed back once the list is no longer laying out, so the reload can run for real.
    void reloadWaitsForThePassesToEnd() {
        LayoutGuard guard;
        QVERIFY(!guard.deferReload());
        QVERIFY(!guard.isReloadPending());
        int ran = 0;
        while (guard.nextPass()) {
            ++ran;
            QVERIFY(guard.deferLayout());
            QVERIFY(guard.deferReload());
            QVERIFY(guard.isReloadPending());
        }
        QCOMPARE(ran, 1);
        QVERIFY(!guard.isLayingOut());
        QVERIFY(guard.takeDeferredReload());
        QVERIFY(!guard.takeDeferredReload());
        QVERIFY(!guard.deferReload());
    }

    // A pass runs again only when something inside it asked for layout, and never more often than
    // the cap, so a cell that resizes the content each time it is placed cannot hang the list.
    void passesRunAgainOnlyWhenAsked_data() {
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("requestBeforeHand");
        QTest::addColumn<int>("passes");
        QTest::newRow("settled at once") << 0 << false << 1;
        QTest::newRow("asked twice") << 2 << false << 3;
        QTest::newRow("never settles") << 1000 << false << LayoutGuard::MaxPasses;
        // A request made while the size was set belongs to the layout that follows anyway.
        QTest::newRow("left over from a size change") << 0 << true << 1;
    }
    void passesRunAgainOnlyWhenAsked() {
        QFETCH(int, requests);
        QFETCH(bool, requestBeforeHand);
        QFETCH(int, passes);
        LayoutGuard guard;
        QVERIFY(!guard.deferLayout());
        if (requestBeforeHand)
            guard.hold([&] {
                QVERIFY(guard.isLayingOut());
                QVERIFY(guard.deferLayout());
            });
        QVERIFY(!guard.isLayingOut());
        int ran = 0;
        while (guard.nextPass()) {
            QVERIFY(guard.isLayingOut());
            if (ran++ < requests)
                QVERIFY(guard.deferLayout());
        }
        QCOMPARE(ran, passes);
        QVERIFY(!guard.isLayingOut());
        QVERIFY(!guard.takeDeferredReload());
    }
};

QTEST_MAIN(LayoutGuardTest)
#include "tst_layoutguard.moc"

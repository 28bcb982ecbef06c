/*
 * Checks how NotificationCenter matches observers by name and by sender, how it behaves when a
 * handler removes itself during delivery, and how SPW_AsyncNotif queues posts. A null sender in
 * addObserver matches posts from any sender. Deleting the observer QObject drops all of its
 * registrations. Async posts arrive later on the main thread, and posts with the same name and
 * sender that are waiting together arrive once.
 */
#include "common/SPWAsync.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationQueue.h"

#include <QTest>
#include <QThread>

class NotificationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void observersByNameAndSenderAndAutoRemoval() {
        NotificationCenter center;
        int any = 0, fromA = 0;
        int senderA = 0, senderB = 0;
        auto* observer = new QObject;
        center.addObserver(observer, "N", nullptr, [&](const Notification&) { ++any; });
        center.addObserver(observer, "N", &senderA, [&](const Notification&) { ++fromA; });
        center.post("N", &senderA);
        center.post("N", &senderB);
        center.post("Other", &senderA);
        // any counts both "N" posts, from A and from B; fromA counts only the one from senderA,
        // and "Other" reaches neither.
        QCOMPARE(any, 2);
        QCOMPARE(fromA, 1);
        delete observer;
        center.post("N", &senderA);
        QCOMPARE(any, 2);
        // Both registrations went with the observer, with no call to removeObserver.
        QCOMPARE(center.observerCount("N"), 0);
    }

    void handlerMayRemoveItselfWhilePosting() {
        NotificationCenter center;
        QObject observer;
        int calls = 0;
        center.addObserver(&observer, "N", nullptr, [&](const Notification&) {
            ++calls;
            center.removeObserver(&observer);
        });
        center.post("N");
        center.post("N");
        // The second post finds no observer, and removing one during delivery does not disturb the
        // delivery in progress.
        QCOMPARE(calls, 1);
    }

    void asyncPostArrivesLaterOnMainThreadAndCoalesces() {
        QObject observer;
        QList<Qt::HANDLE> threads;
        int sender = 0;
        NotificationCenter::defaultCenter().addObserver(
            &observer, "SPWNotificationUserDidLogin", nullptr,
            [&](const Notification&) { threads.append(QThread::currentThreadId()); });

        SPW_AsyncNotif("SPWNotificationUserDidLogin", &sender, {});
        QVERIFY(threads.isEmpty()); // never inside the caller
        QThread* worker =
            QThread::create([&] { SPW_AsyncNotif("SPWNotificationUserDidLogin", &sender, {}); });
        worker->start();
        worker->wait();
        delete worker;
        // The caller's post and the worker's post both wait before the event loop runs, so they
        // arrive merged, once, on the main thread.
        QTRY_COMPARE(threads.size(), 1); // both waiting at once: merged
        QCOMPARE(threads.first(), QThread::currentThreadId());

        // Different senders are not merged.
        int other = 0;
        SPW_AsyncNotif("SPWNotificationUserDidLogin", &sender, {});
        SPW_AsyncNotif("SPWNotificationUserDidLogin", &other, {});
        // The single earlier delivery plus one for each sender gives 3.
        QTRY_COMPARE(threads.size(), 3);
    }
};

QTEST_GUILESS_MAIN(NotificationsTest)
#include "tst_notifications.moc"

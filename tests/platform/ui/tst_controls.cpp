/*
 * Tests the text view's change-approval callback, the switch's valueChanged signal, and the
 * keyboard notifications posted through the default NotificationCenter. Changes made from code are
 * expected to bypass the approval callback and the change signals, while typed text and clicks go
 * through them.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"

#include <QTextBlock>

#include <QSignalSpy>
#include <QTest>

class ControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textViewAsksBeforeEveryChange_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("after");
        // Each range string reads position+length and then the replacement, as built in the
        // callback below.
        QTest::newRow("typing at the end") << "abc" << 3 << 3 << "d"
                                           << "3+0 d"
                                           << "abcd";
        // Selecting 1..3 replaces the two characters "bc".
        QTest::newRow("replacing a selection") << "abcdef" << 1 << 3 << "X"
                                               << "1+2 X"
                                               << "aXdef";
        QTest::newRow("pasting into the middle") << "今天" << 1 << 1 << "的天气很好，"
                                                 << "1+0 的天气很好，"
                                                 << "今的天气很好，天";
    }
    void textViewAsksBeforeEveryChange() {
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, typed);
        QFETCH(QString, range);
        QFETCH(QString, after);
        // Each row runs on a fresh view, refused first and then allowed, so a refusal is shown to
        // leave both the text and the signal untouched.
        for (const bool allow : {false, true}) {
            TextView view;
            view.setText(before);
            QStringList asked;
            view.setShouldChangeText([&](int position, int length, const QString& replacement) {
                asked.append(QStringLiteral("%1+%2 %3").arg(position).arg(length).arg(replacement));
                return allow;
            });
            QSignalSpy changed(&view, &TextView::textDidChange);
            QTextCursor cursor = view.textCursor();
            cursor.setPosition(selectFrom);
            // KeepAnchor makes selectFrom the anchor and selectTo the position, selecting the
            // range between them.
            cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
            view.setTextCursor(cursor);
            QCOMPARE(view.insertText(typed), allow);
            QCOMPARE(asked, QStringList{range});
            QCOMPARE(view.text(), allow ? after : before);
            QCOMPARE(changed.size(), allow ? 1 : 0);
        }
    }

    void textViewSetFromCodeIsNotAsked() {
        TextView view;
        int asked = 0;
        // The callback refuses every change, so the text comes through only if setText never asks
        // it.
        view.setShouldChangeText([&](int, int, const QString&) { return ++asked, false; });
        view.setPlaceholder("请输入内容");
        view.setLineSpacing(6);
        view.setText("第一行\n第二行");
        QCOMPARE(asked, 0);
        QCOMPARE(view.text(), QString("第一行\n第二行"));
        QCOMPARE(view.placeholder(), QString("请输入内容"));
        // The line spacing shows up as the block format's line height.
        QCOMPARE(view.document()->lastBlock().blockFormat().lineHeight(), 6.0);
    }

    void switchFlipsOnlyByTap() {
        Switch control;
        QSignalSpy changed(&control, &Switch::valueChanged);
        control.setOn(true);
        QVERIFY(control.isOn());
        QCOMPARE(changed.size(), 0);
        // A click flips the switch from on to off and emits the new value once.
        QTest::mouseClick(&control, Qt::LeftButton);
        QVERIFY(!control.isOn());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
    }

    void keyboardNotificationsCarryTheFrame() {
        QObject observer;
        QStringList names;
        QRectF frame;
        // With an empty name and no sender, the observer is expected to receive all four keyboard
        // notifications, in the order compared below.
        NotificationCenter::defaultCenter().addObserver(
            &observer, QString(), nullptr, [&](const Notification& note) {
                names.append(note.name);
                // The frame is overwritten by each notification, which is why it is checked before
                // postHidden.
                frame = note.userInfo.value(Keyboard::FrameEndKey).toRectF();
            });
        Keyboard::postShown(QRectF(0, 400, 375, 267));
        QVERIFY(Keyboard::isShown());
        QCOMPARE(frame, QRectF(0, 400, 375, 267));
        Keyboard::postHidden();
        QVERIFY(!Keyboard::isShown());
        QCOMPARE(names,
                 QStringList({Keyboard::WillShowNotification, Keyboard::DidShowNotification,
                              Keyboard::WillHideNotification, Keyboard::DidHideNotification}));
        // Removed so that the default center keeps no observer whose object is about to be
        // destroyed.
        NotificationCenter::defaultCenter().removeObserver(&observer);
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"

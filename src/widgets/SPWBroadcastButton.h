#pragma once

#include "platform/ui/Button.h"

#include <QJsonArray>
#include <QPointF>
#include <QPointer>
#include <functional>

// The homes' navigation-bar button to the broadcasts, with a red dot while something is new.
// A home places it as its left bar item, sets buttonTouched to open the message list and calls
// showNewBroadcast() when a page of broadcasts holds an unread one; only a tap hides the dot
// again. A process launched by tapping a notification starts every such button with its dot.
//
//     auto* button = new SPWBroadcastButton;
//     button->setIsDirector(true);                  // the director's home only
//     button->setButtonTouched([weakSelf](SPWBroadcastButton*) { ... push the list ... });
//     navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(button));
//
// The dot may stand out of the button's picture (above it on the teacher's and parent's
// button, right of it on the director's): the widget keeps room for it around the centred
// picture, and dot positions are given from the picture's top-left corner, as the phone
// measures them.
class SPWBroadcastButton : public Button {
    Q_OBJECT
public:
    using Touched = std::function<void(SPWBroadcastButton* button)>;
    static constexpr int DotRoom = 4;

    explicit SPWBroadcastButton(QWidget* parent = nullptr);

    bool isDirector() const { return m_isDirector; }
    // Decides where the dot goes the next time it is shown.
    void setIsDirector(bool isDirector);
    void setButtonTouched(Touched touched) { m_buttonTouched = std::move(touched); }

    // Shows the red dot (made the first time).
    void showNewBroadcast();
    void hiddenRedDot();
    // What a tap does: hides the dot, then calls buttonTouched.
    void showBroadcast();

    // Whether a page of broadcasts holds one not read yet ("is_read" "0"): the homes' rule for
    // the dot.
    static bool hasUnread(const QJsonArray& messages);

    bool showsNewMark() const;
    // Shows or hides the dot, as showNewBroadcast() and hiddenRedDot() do.
    void setShowsNewMark(bool shows);
    // Shows the dot when the process was launched by tapping a notification. The constructor
    // already does this; kept for homes that call it after making the button.
    void configure();
    // Nullptr until the dot was first shown.
    QWidget* redDot() const { return m_redDot; }
    // Where the dot sits for the current kind of button, from the picture's top-left corner:
    // (35, 5) on the director's button, (20, −3) on the others.
    QPointF redDotOrigin() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configButton();
    void placeRedDot();

    bool m_isDirector = false;
    Touched m_buttonTouched;
    QPointer<QWidget> m_redDot;
    QPointF m_dotOrigin;
};

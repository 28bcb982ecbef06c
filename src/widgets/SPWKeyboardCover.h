#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class TapGestureRecognizer;

// A transparent cover laid over a screen's page above the keyboard: it appears when the
// keyboard has come up, taking the page's width and its height less the keyboard's, and a tap
// on it runs the screen's close-the-keyboard action (which hides the cover again). It observes
// the keyboard for as long as it lives.
class SPWKeyboardCover : public QWidget {
    Q_OBJECT
public:
    // `page` is the screen's view the cover measures; `tapped` runs on a tap; `shown`, when set,
    // hears the keyboard's height each time the cover comes up.
    SPWKeyboardCover(QWidget* parent, QWidget* page, std::function<void()> tapped,
                     std::function<void(qreal)> shown = {});
    ~SPWKeyboardCover() override;

    // What the keyboard-did-show notification does.
    void keyboardShown(qreal keyboardHeight);

private:
    QPointer<QWidget> m_page;
    TapGestureRecognizer* m_tap = nullptr;
    std::function<void(qreal)> m_shown;
};

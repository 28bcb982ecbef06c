#pragma once

#include "platform/ui/ImageForm.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>
#include <QUrl>
#include <functional>

// A button with a title, a title colour, an image and a background image per control state.
// A state without its own value shows the normal one. Actions run on touch-up-inside, in the
// order they were added.
//
// Exclusive touch: with setExclusiveTouchEverywhere(true) (the app turns it on at start-up) a
// press on one button is ignored while another button is being pressed, so two buttons can
// never be triggered by one two-finger tap.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Disabled, Selected };
    using Action = std::function<void()>;

    explicit Button(QWidget* parent = nullptr);
    ~Button() override;

    void setTitle(const QString& title, State state = State::Normal);
    QString title(State state = State::Normal) const;
    void setTitleColor(const QColor& color, State state = State::Normal);
    QColor titleColor(State state = State::Normal) const;
    // Virtual so that a picture loaded by address goes through a subclass's own treatment.
    virtual void setImage(const QPixmap& image, State state = State::Normal);
    QPixmap image(State state = State::Normal) const;
    // Shows the placeholder, then the picture at the address once the shared image loader has
    // it, in the button's own form, covering its box (ImageForm::forView), asked for once the
    // button has its size (ImageForm::whenSized) and again when ImageForm::refitBox says. A later
    // call or cancelImageLoad() drops a load still under way, so a reused cell never shows the
    // picture of the row it showed before.
    void setImageUrl(const QUrl& url, State state, const QPixmap& placeholder);
    void cancelImageLoad();
    // The address of the picture asked for last, until the load is cancelled; whether it is
    // still on its way.
    QUrl imageUrl() const { return m_imageUrl; }
    bool isLoadingImage() const { return m_requestId != 0 || m_askPending; }
    void setBackgroundImage(const QPixmap& image, State state = State::Normal);
    QPixmap backgroundImage(State state = State::Normal) const;
    void setTitleFont(const QFont& font);
    QFont titleFont() const { return m_font; }

    // Moves the title within the button: each inset shrinks the title's area from its side, so
    // a top inset lowers a title centred vertically by half of it. None at first.
    void setTitleEdgeInsets(const QMarginsF& insets);
    QMarginsF titleEdgeInsets() const { return m_titleInsets; }
    // Where image and title sit across the button: Qt::AlignHCenter (the default) or
    // Qt::AlignLeft.
    void setContentHorizontalAlignment(Qt::Alignment alignment);
    Qt::Alignment contentHorizontalAlignment() const { return m_contentAlignment; }

    // The state the button shows now: disabled, else highlighted while pressed, else selected,
    // else normal.
    State currentState() const;
    QString currentTitle() const { return title(currentState()); }
    QPixmap currentImage() const { return image(currentState()); }
    // The title as drawn now: a one-line title that does not fit beside the image within the
    // insets is cut at its end with "…". Where it is drawn, in the button's coordinates.
    QString shownTitle() const;
    QRectF titleRect() const;
    // Where the image is drawn; empty without one.
    QRectF imageRect() const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    void addTouchUpInside(Action action);
    void removeAllActions() { m_actions.clear(); }
    // What a finished tap does; nothing on a disabled button.
    void sendTouchUpInside();

    static void setExclusiveTouchEverywhere(bool exclusive);
    static bool exclusiveTouchEverywhere();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    template <typename T>
    T lookup(const QHash<State, T>& values, State state) const;
    // Where the image and the title of the state go.
    struct Content {
        QPixmap image;
        QRectF imageRect;
        QString title;
        QRectF titleArea;
        QRectF titleRect;
    };
    Content content(State state) const;
    void startImageLoad(const ImageForm& form);
    // Asks again for the picture by address when the button now shows more of it than it was
    // asked for, or far less than one asked for before the button had its size.
    void refitImage();

    QHash<State, QString> m_titles;
    QHash<State, QColor> m_titleColors;
    QHash<State, QPixmap> m_images;
    QHash<State, QPixmap> m_backgrounds;
    QFont m_font;
    QMarginsF m_titleInsets;
    Qt::Alignment m_contentAlignment = Qt::AlignHCenter;
    bool m_selected = false;
    bool m_tracking = false;
    std::vector<Action> m_actions;
    quint64 m_loadTag = 0;
    quint64 m_requestId = 0;
    bool m_askPending = false; // the picture is to be asked for once the button has its size
    QUrl m_imageUrl;
    // The state the picture by address is for, the box in points it was asked for (empty: the
    // size was not known), and its pixels once it came.
    State m_imageState = State::Normal;
    QSizeF m_imageBox;
    QSize m_loadedPixels;
};

inline size_t qHash(Button::State state, size_t seed = 0) {
    return ::qHash(int(state), seed);
}

#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QPointer>

class SPWSelectPhoto;

// The round avatar button. A tap offers the album, a square crop and the upload, then shows the
// new picture; screens that only display an avatar load a picture into it and set no screen.
class SPWHeadButton : public Button {
    Q_OBJECT
public:
    explicit SPWHeadButton(QWidget* parent = nullptr);
    // An avatar that is only looked at (list rows): it shows the default head picture and lets
    // taps through to its row.
    static SPWHeadButton* stillAvatar(QWidget* parent);
    // The picture at the address, the default head picture until it arrives (and for good when
    // it never does, or when there is no address).
    void loadAvatar(const QString& url);

    ViewController* parentViewController() const { return m_parentViewController; }
    void setParentViewController(ViewController* controller) {
        m_parentViewController = controller;
    }
    SPWSelectPhoto* selectPhoto() const { return m_selectPhoto; }
    // The button owns it.
    void setSelectPhoto(SPWSelectPhoto* selectPhoto);

    // Nothing until an upload through this button succeeded.
    OptionalString headImageURL() const;
    void buttonAction();
    // Filled to the button's size and shown round; rounded again whenever the size changes, so
    // a picture set before the button is laid out is not drawn squashed.
    void setImage(const QPixmap& image, State state = State::Normal) override;
    // A null picture changes nothing.
    void updateImage(const Image& image);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initViews();
    // The pictures are drawn at the size they were rounded at; a new size rounds them again.
    void roundAgainIfResized();

    QPointer<ViewController> m_parentViewController;
    SPWSelectPhoto* m_selectPhoto = nullptr;
    // The pictures as given, by state, before rounding.
    QHash<State, QPixmap> m_pictures;
    QSize m_roundedAt;
};

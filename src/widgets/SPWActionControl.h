#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <QRectF>
#include <QUrl>

class ImageView;
class Label;
struct SPWArtworkList;

// A tappable round picture with a caption under it. Touch-up-inside actions come from the button
// it is built on.
class SPWActionControl : public Button {
    Q_OBJECT
public:
    explicit SPWActionControl(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    ImageView* imageView() const { return m_imageView; }
    Label* textLabel() const { return m_textLabel; }

    void setTextColor(const QColor& color);
    // The caption is sized to fit its text.
    void updateControlWithImage(const Image& image, const QString& text);
    // The placeholder shows until the picture arrives, and alone for an empty address.
    void updateControlWithURL(const QUrl& url, const QString& text);

    static Image placeholderImage();
    // The caption's face and the placeholder, for drawing them ahead.
    static SPWArtworkList artwork();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configView();
    void layoutSubviews();
    void setCaption(const QString& text);

    ImageView* m_imageView = nullptr;
    Label* m_textLabel = nullptr;
};

#include "platform/ui/ArtworkView.h"

#include "platform/ui/ImageLibrary.h"

#include <QPainter>

ArtworkView::ArtworkView(const QString& imageName, QWidget* parent)
    : QWidget(parent)
    , m_imageName(imageName) {
}

void ArtworkView::setImageName(const QString& imageName) {
    if (imageName == m_imageName)
        return;
    m_imageName = imageName;
    update();
}

void ArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ImageLibrary::paint(painter, m_imageName, QRectF(rect()));
}

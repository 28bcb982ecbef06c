/*
 * Builds a chooser row in code: a white background, a tick image, the avatar, the name and a
 * one-pixel bottom line, each placed at fixed offsets on every resize. Every subview ignores the
 * mouse, so a tap anywhere on the row reaches the cell itself. Selection then drives the tick
 * through setSelected, and prepareForReuse stops the previous avatar load and sets the tick again
 * from the cell's selection state.
 */
#include "records/SPWChooseChildCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/SPWHeadButton.h"

#include <QUrl>

namespace {
// Keeps the pixmap's device pixel ratio in the Image, so high-density artwork is drawn at its
// logical size.
Image named(const QString& name) {
    const QPixmap pixmap = ImageLibrary::pixmap(name);
    return Image(pixmap.toImage(), pixmap.devicePixelRatio());
}
} // namespace

SPWChooseChildCell::SPWChooseChildCell(QWidget* parent)
    : CollectionViewCell(Identifier, parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_chooseImage = new ImageView(this);
    m_chooseImage->setContentMode(ImageView::ContentMode::AspectFit);
    m_headIcon = new SPWHeadButton(this);
    // The avatar is a button, but it must not take the tap that selects the row.
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = new Label(this);
    QFont font = m_nameLabel->font();
    font.setPixelSize(15);
    m_nameLabel->setFont(font);
    m_nameLabel->setTextColor(SPWDarkText);
    m_bottonSeperator = new QWidget(this);
    m_bottonSeperator->setAutoFillBackground(true);
    QPalette line = m_bottonSeperator->palette();
    line.setColor(QPalette::Window, SPWLineGrey);
    m_bottonSeperator->setPalette(line);
    for (QWidget* passive :
         std::initializer_list<QWidget*>{m_chooseImage, m_nameLabel, m_bottonSeperator})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tick starts unlit, which matches a new cell that is not selected.
    showTick(false);
}

void SPWChooseChildCell::updateCellData(const QJsonObject& child) {
    // The placeholder avatar is passed together with the child's "headIcon" URL; a missing key
    // gives an empty URL.
    m_headIcon->setImageUrl(QUrl(child.value(QStringLiteral("headIcon")).toString()),
                            Button::State::Normal,
                            ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    m_nameLabel->setText(child.value(QStringLiteral("childName")).toString());
}

void SPWChooseChildCell::setSelected(bool selected) {
    // The base class records the selection first, and the tick follows it.
    CollectionViewCell::setSelected(selected);
    showTick(selected);
}

void SPWChooseChildCell::showTick(bool lit) {
    m_tickLit = lit;
    m_chooseImage->setImage(named(lit ? QStringLiteral("qj-gouxuan-xuanzhong")
                                      : QStringLiteral("qj-gouxuan-weixuanzhong")));
}

void SPWChooseChildCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Stops the avatar load begun for the row this cell showed before.
    m_headIcon->cancelImageLoad();
    m_nameLabel->clear();
    // The tick is set from isSelected rather than cleared, so a reused cell shows whatever
    // selection it still holds.
    showTick(isSelected());
}

void SPWChooseChildCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    // For a 60 px row the tick sits at y 20 and the avatar at y 12, and the name starts at x 91
    // with the width less 99, never below 0.
    m_chooseImage->setGeometry(15, (h - 20) / 2, 20, 20);
    m_headIcon->setGeometry(45, (h - 36) / 2, 36, 36);
    m_nameLabel->setGeometry(91, 0, qMax(0, w - 91 - 8), h);
    m_bottonSeperator->setGeometry(0, h - 1, w, 1);
}

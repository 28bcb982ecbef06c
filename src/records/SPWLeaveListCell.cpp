/*
 * Builds and lays out one leave row by hand. The constructor creates every subview once,
 * updateCellWithData fills them from a leave and the presentation rules, and layoutSubviews places
 * them by width and by what is visible. The know button is the only child that takes taps. Its tap
 * goes to the owner's action with the cell itself as the argument, so the owner can find the row.
 * Reuse clears the texts, the pending avatar load and the button, but the time column width
 * carries over.
 */
#include "records/SPWLeaveListCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "models/SPWLeaveInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWLeavePresentation.h"
#include "widgets/SPWHeadButton.h"

#include <QUrl>

namespace {
constexpr QColor SignRed{255, 92, 92};

// A plain coloured view that lets clicks through to the cell beneath it.
QWidget* filled(QWidget* parent, const QColor& color) {
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}
} // namespace

SPWLeaveListCell::SPWLeaveListCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_headIcon = new SPWHeadButton(this);
    // The avatar is a button, but here it must not swallow the tap that selects the row.
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = new Label(this);
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(16);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setTextColor(SPWDarkText);
    m_xingSign = new QWidget(this);
    m_xingSign->setObjectName(QStringLiteral("xingSign"));
    m_xingSign->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewGeometry::setBackgroundColor(m_xingSign, SignRed);
    ViewGeometry::setCornerRadius(m_xingSign, 3);
    m_isFeverButton = new ImageView(this);
    m_isFeverButton->setObjectName(QStringLiteral("isFeverButton"));
    const QPixmap fever = ImageLibrary::pixmap(QStringLiteral("qingjia-fashao"), QSizeF(16, 16));
    m_isFeverButton->setImage(Image(fever.toImage(), fever.devicePixelRatio()));
    m_timeLabel = new Label(this);
    QFont timeFont = m_timeLabel->font();
    timeFont.setPixelSize(13);
    m_timeLabel->setFont(timeFont);
    m_timeLabel->setTextColor(SPWGreyText);

    m_knowButton = new Button(this);
    m_knowButton->setObjectName(QStringLiteral("knowButton"));
    m_knowButton->setTitle(QStringLiteral("知道了"));
    m_knowButton->setTitleColor(Qt::white);
    QFont buttonFont = m_knowButton->titleFont();
    buttonFont.setPixelSize(13);
    m_knowButton->setTitleFont(buttonFont);
    m_knowButton->setBackgroundImage(
        ImageLibrary::pixmap(QStringLiteral("qingjia-zhidaole"), QSizeF(64, 28)));
    m_knowButton->addTouchUpInside([this] { knowButtonAction(); });
    m_separator = filled(this, SPWLineGrey);
    // These only show data; letting clicks through keeps the whole row selectable.
    for (QWidget* passive :
         std::initializer_list<QWidget*>{m_nameLabel, m_isFeverButton, m_timeLabel})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SPWLeaveListCell::updateCellWithData(const std::shared_ptr<SPWLeaveInfo>& leave,
                                          bool offersKnowButton) {
    // With a null leave the row stays as it was, either cleared by reuse or showing its previous
    // leave.
    if (!leave)
        return;
    // A missing avatar URL becomes an empty URL, and the placeholder picture shows.
    m_headIcon->setImageUrl(QUrl(leave->childHeadIcon().value_or(QString())), Button::State::Normal,
                            ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    m_nameLabel->setText(leave->childName().value_or(QString()));
    m_isFeverButton->setVisible(SPWLeavePresentation::hasFever(*leave));
    m_timeLabel->setText(SPWLeavePresentation::listLine(*leave));
    // The width only grows. Starting at 120, a line needing 150 widens it to 150, and a later line
    // needing 130 keeps 150.
    const qreal needed = m_timeLabel->sizeHint().width();
    if (needed > m_timeLabelWidth)
        m_timeLabelWidth = needed;
    m_xingSign->setVisible(SPWLeavePresentation::showsUnreadStar(*leave));
    m_knowButton->setVisible(offersKnowButton);
    // Laying out again here lets the name's width follow the star, mark and button that were just
    // shown or hidden.
    layoutSubviews();
}

void SPWLeaveListCell::knowButtonAction() {
    if (m_knowButtonAction)
        m_knowButtonAction(this);
}

void SPWLeaveListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Cancelling keeps an avatar still loading for the previous leave from landing on the new one.
    m_headIcon->cancelImageLoad();
    m_nameLabel->clear();
    m_timeLabel->clear();
    m_knowButton->hide();
}

void SPWLeaveListCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

// For example, a 375 by 70 row with the star, the fever mark and the button: buttonLeft is 296 and
// marks is 28, so the name gets at most 296-6-28-6-71 = 185. The avatar sits at y 13. The star
// follows the name, and the fever mark sits 12 further on, or on the star's spot when the star is
// hidden.
void SPWLeaveListCell::layoutSubviews() {
    const int w = width();
    const int h = height();
    m_headIcon->setGeometry(15, (h - 44) / 2, 44, 44);
    const int left = 15 + 44 + 12;
    // The name ends in "…" where the star, the fever mark and the know button after it would
    // not fit; they stay clear of one another.
    const int buttonLeft = m_knowButton->isHidden() ? w - 15 : w - 15 - 64;
    const int marks = (m_xingSign->isHidden() ? 0 : 12) + (m_isFeverButton->isHidden() ? 0 : 16);
    const int nameWidth =
        qMax(0, qMin(m_nameLabel->sizeHint().width(), buttonLeft - 6 - marks - 6 - left));
    m_nameLabel->setGeometry(left, 13, nameWidth, 22);
    int x = left + nameWidth + 6;
    m_xingSign->setGeometry(x, 16, 6, 6);
    if (!m_xingSign->isHidden())
        x += 12;
    m_isFeverButton->setGeometry(x, 16, 16, 16);
    m_timeLabel->setGeometry(left, 39, int(m_timeLabelWidth), 18);
    m_knowButton->setGeometry(w - 15 - 64, (h - 28) / 2, 64, 28);
    m_separator->setGeometry(left, h - 1, w - left, 1);
}

/*
 * Draws one row of a children list: a round avatar, the name sized to its text, an optional
 * current-child mark, a badge and an arrow. updateCellWithData sets picture, name and mark from
 * the JSON and then lays out again, because the mark's place follows the name's width;
 * SetHaveLimitForUser only toggles the badge. prepareForReuse undoes both, and paintEvent fills
 * the row white, or grey while it is selected.
 */
#include "family/SPWChildListCell.h"

#include "account/SPWPersonalInfo.h"

#include "common/SPWPalette.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QLabel>
#include <QPainter>

namespace {
// The avatar side; half of it is the corner radius that makes the picture round.
constexpr int AvatarSide = 52;
constexpr int MarkWidth = 64;
constexpr int MarkHeight = 22;
const QSize BadgeSize(52, 20);
} // namespace

SPWChildListCell::SPWChildListCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    awakeFromNib();
}

void SPWChildListCell::awakeFromNib() {
    m_topSeperator = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_topSeperator, SPWDividerGrey);
    m_headIcon = new SPWHeadButton(this);
    // Only a picture here: the row takes the tap.
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = new Label(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(SPWFormPage::font(17));
    m_nameLabel->setTextColor(SPWFormPage::textColor());
    m_currentChild = new Label(QStringLiteral("当前孩子"), this);
    m_currentChild->setObjectName(QStringLiteral("currentChild"));
    m_currentChild->setFont(SPWFormPage::font(12));
    m_currentChild->setTextColor(SPWEmphasisText);
    m_currentChild->setAlignment(Qt::AlignCenter);
    ViewGeometry::setBorder(m_currentChild, 1, SPWBlueButton::mainColor());
    // Half the mark's height rounds its ends into a pill.
    ViewGeometry::setCornerRadius(m_currentChild, MarkHeight / 2.0);
    m_currentChild->hide();
    m_propLimitImage = new QLabel(this);
    m_propLimitImage->setObjectName(QStringLiteral("propLimitImage"));
    m_propLimitImage->setPixmap(
        ImageLibrary::pixmap(QStringLiteral("banjizhuye-daishenhe"), QSizeF(BadgeSize)));
    m_propLimitImage->resize(BadgeSize);
    m_propLimitImage->hide();
    m_arrow = new QLabel(this);
    m_arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(8, 13)));
    layoutSubviews();
}

void SPWChildListCell::updateCellWithData(const QJsonObject& child) {
    SPWPersonalInfo::showAvatar(m_headIcon,
                                QUrl(child.value(QStringLiteral("headIcon")).toString()));
    m_nameLabel->setText(child.value(QStringLiteral("childName")).toString());
    // is_current drives both the mark and a 2-pixel ring in the main colour around the avatar;
    // other children get no ring.
    const bool current = Values::truthValue(child.value(QStringLiteral("is_current")));
    m_currentChild->setVisible(current);
    ViewGeometry::setBorder(m_headIcon, current ? 2 : 0, SPWBlueButton::mainColor());
    ViewGeometry::setCornerRadius(m_headIcon, AvatarSide / 2.0);
    layoutSubviews();
}

void SPWChildListCell::SetHaveLimitForUser(bool haveLimit) {
    // The badge shows when the flag is false; the list passes the negation of its own status
    // check.
    m_propLimitImage->setVisible(!haveLimit);
}

// Clears what updateCellWithData and SetHaveLimitForUser set, so a reused row shows no earlier
// name, mark, badge or ring.
void SPWChildListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_headIcon->cancelImageLoad();
    m_nameLabel->clear();
    m_currentChild->hide();
    m_propLimitImage->hide();
    ViewGeometry::setBorder(m_headIcon, 0, SPWBlueButton::mainColor());
}

void SPWChildListCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWChildListCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), isSelected() ? SPWSelectedRowGrey : QColor(Qt::white));
}

void SPWChildListCell::layoutSubviews() {
    const int h = height();
    m_topSeperator->setGeometry(0, 0, width(), 1);
    m_headIcon->setGeometry(16, (h - AvatarSide) / 2, AvatarSide, AvatarSide);
    const int nameLeft = 16 + AvatarSide + 14;
    // The name takes its own width, within what the row leaves for it.
    const int room = std::max(0, width() - nameLeft - MarkWidth - BadgeSize.width() - 48);
    // Worked numbers: nameLeft is 16 + 52 + 14 = 82, and at width 375 room is 375 − 82 − 64 − 52 −
    // 48 = 129, so a long name is cut to 129 while a short one keeps its advance plus 2.
    const int nameWidth =
        std::min(room, m_nameLabel->fontMetrics().horizontalAdvance(m_nameLabel->text()) + 2);
    m_nameLabel->setGeometry(nameLeft, 0, nameWidth, h);
    m_currentChild->setGeometry(nameLeft + nameWidth + 8, (h - MarkHeight) / 2, MarkWidth,
                                MarkHeight);
    // The badge follows the mark, or takes its place beside the name when there is none.
    const int badgeLeft =
        m_currentChild->isHidden() ? m_currentChild->x() : m_currentChild->geometry().right() + 7;
    // QRect::right() is left + width − 1, so with the mark at 152 the badge goes to 152 + 63 + 7 =
    // 222; with no mark it sits at 152, where the mark would be.
    m_propLimitImage->move(badgeLeft, (h - BadgeSize.height()) / 2);
    m_arrow->setGeometry(width() - 24, (h - 13) / 2, 8, 13);
}

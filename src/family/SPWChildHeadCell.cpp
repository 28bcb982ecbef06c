/*
 * Draws the child's head card: avatar, name with an optional alias, birthday, food restrictions
 * and a gender mark, plus two buttons ("审核" and "家长信息") that call whatever actions are set on the
 * cell. Data arrives through updateCellWithData. The review state arrives through updateState,
 * which shows the review button for state 0 and hides it otherwise. Each data change, state change
 * and resize ends in layoutSubviews, which places the views at fixed offsets and rebuilds the
 * name's rich text for the current width.
 */
#include "family/SPWChildHeadCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWRichText.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLabel>
#include <QUrl>

namespace {
constexpr int AvatarSide = 72;
constexpr int AvatarLeft = 20;
constexpr int AvatarTop = 22;
// 108: the text column starts 16 past the avatar's right edge (20 + 72).
constexpr int TextLeft = AvatarLeft + AvatarSide + 16;
// The card leaves the cell's last 10 rows bare, so the grey background shows as a gap below it.
constexpr int CardHeight = SPWChildHeadCell::Height - 10;

Label* makeLabel(QWidget* parent, const QString& name) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setTextColor(SPWMidText);
    return label;
}

// Returns a string value as it is and a number as its integer digits, so 3 becomes "3". Any other
// or missing value gives an empty string.
QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    return value.isDouble() ? QString::number(Values::integerValue(value)) : QString();
}
} // namespace

SPWChildHeadCell::SPWChildHeadCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    m_card = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_card, Qt::white);
    m_headIcon = new SPWHeadButton(m_card);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    // The avatar takes no touches; with the passive views set below, only the card and its two
    // buttons receive them.
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headIcon->setImage(ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    m_childGenderImg = new ImageView(m_card);
    m_childGenderImg->setObjectName(QStringLiteral("childGenderImg"));
    m_childGenderImg->hide();
    m_nameLabel = new QLabel(m_card);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setTextFormat(Qt::RichText);
    m_birthdayLabel = makeLabel(m_card, QStringLiteral("birthdayLabel"));
    m_foodProhibitLabel = makeLabel(m_card, QStringLiteral("foodProhibitLabel"));

    m_statusButton = new SPWBlueButton(m_card);
    m_statusButton->setObjectName(QStringLiteral("statusButton"));
    m_statusButton->setTitle(QStringLiteral("审核"));
    // A tap does nothing until an action has been set on the cell.
    m_statusButton->addTouchUpInside([this] {
        if (m_statusAction)
            m_statusAction();
    });
    m_parentInfoButton = new Button(m_card);
    m_parentInfoButton->setObjectName(QStringLiteral("parentInfoButton"));
    m_parentInfoButton->setTitle(QStringLiteral("家长信息"));
    m_parentInfoButton->setTitleColor(SPWBlueButton::mainColor());
    QFont buttonFont = m_parentInfoButton->titleFont();
    buttonFont.setPixelSize(15);
    m_parentInfoButton->setTitleFont(buttonFont);
    ViewGeometry::setBorder(m_parentInfoButton, 1, SPWBlueButton::mainColor());
    ViewGeometry::setCornerRadius(m_parentInfoButton, 3);
    m_parentInfoButton->addTouchUpInside([this] {
        if (m_parentAction)
            m_parentAction();
    });
    // Qt's WA_TransparentForMouseEvents also stops delivery to a widget's children, so the card
    // itself is set to false; otherwise the two buttons on it could not be tapped.
    for (QWidget* passive :
         {m_card, static_cast<QWidget*>(m_childGenderImg), static_cast<QWidget*>(m_nameLabel),
          static_cast<QWidget*>(m_birthdayLabel), static_cast<QWidget*>(m_foodProhibitLabel)})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents, passive != m_card);
    layoutSubviews();
}

QString SPWChildHeadCell::nameText(const QJsonObject& childInfo) {
    const QString name = text(childInfo, "childName");
    const QJsonValue alias = childInfo.value(QStringLiteral("aliasName"));
    // The alias is appended after one space only when Values::isValidString accepts it and it is
    // not the literal "(null)"; otherwise the name stands alone.
    if (!Values::isValidString(alias) || alias.toString() == QLatin1String("(null)"))
        return name;
    return name + QLatin1Char(' ') + alias.toString();
}

void SPWChildHeadCell::updateCellWithData(const QJsonObject& childInfo) {
    // An empty object leaves every view as it was.
    if (childInfo.isEmpty())
        return;
    m_headIcon->setImageUrl(QUrl(text(childInfo, "headIcon")), Button::State::Normal,
                            ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    const QString name = text(childInfo, "childName");
    const QString full = nameText(childInfo);
    m_nameRuns = {{name, SPWDarkText, 16}};
    // Only the part after the name, the space and alias, is added, in grey and smaller: for name
    // "Ann" and alias "A" the runs are "Ann" and " A".
    if (full.size() > name.size())
        m_nameRuns.append({full.mid(name.size()), SPWGreyText, 14});
    const QJsonValue birthday = childInfo.value(QStringLiteral("birthday"));
    // A missing or null birthday leaves the label as "生日：" with nothing after it. Otherwise the
    // value is read as seconds since the epoch and shown as month.day.
    const QString birthdayText =
        birthday.isUndefined() || birthday.isNull()
            ? QString()
            : SPWTools::dateString(QDateTime::fromSecsSinceEpoch(Values::integerValue(birthday)),
                                   QStringLiteral("MM.dd"));
    m_birthdayLabel->setText(QStringLiteral("生日：%1").arg(birthdayText));
    m_foodProhibitLabel->setText(
        QStringLiteral("食物禁忌：%1").arg(text(childInfo, "foodProhibited")));
    const QString gender = text(childInfo, "gender");
    // Gender "1" picks the "-boy" image and "2" the "-girl" one; any other value leaves the mark
    // as it was, which is hidden in a fresh cell.
    const QString image = gender == QLatin1String("1")   ? QStringLiteral("yuanzhangzhuye-boy")
                          : gender == QLatin1String("2") ? QStringLiteral("yuanzhangzhuye-girl")
                                                         : QString();
    if (!image.isEmpty()) {
        const QPixmap pixmap = ImageLibrary::pixmap(image, QSizeF(20, 20));
        m_childGenderImg->setImage(Image(pixmap.toImage(), pixmap.devicePixelRatio()));
        m_childGenderImg->show();
    }
    layoutSubviews();
}

void SPWChildHeadCell::updateState(qint64 state) {
    // The title is set back to "审核" on each call, and the button shows only for state 0.
    m_statusButton->setTitle(QStringLiteral("审核"));
    hideStatusButton(state != 0);
}

void SPWChildHeadCell::hideStatusButton(bool hide) {
    m_statusButton->setHidden(hide);
    layoutSubviews();
}

void SPWChildHeadCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWChildHeadCell::layoutSubviews() {
    const int w = width();
    m_card->setGeometry(0, 0, w, CardHeight);
    m_headIcon->setGeometry(AvatarLeft, AvatarTop, AvatarSide, AvatarSide);
    // The gender mark sits on the avatar's lower right edge.
    m_childGenderImg->setGeometry(AvatarLeft + AvatarSide - 3 - 10, AvatarTop + AvatarSide - 20, 20,
                                  20);
    const int textWidth = std::max(0, w - TextLeft - 15);
    m_nameLabel->setGeometry(TextLeft, AvatarTop + 2, textWidth, 26);
    // The name is rebuilt on each layout because its rich text is fitted to the current text
    // width.
    m_nameLabel->setText(spw_richTextLine(m_nameRuns, m_nameLabel->font(), textWidth));
    m_birthdayLabel->setGeometry(TextLeft, AvatarTop + 34, textWidth, 20);
    m_foodProhibitLabel->setGeometry(TextLeft, AvatarTop + 58, textWidth, 20);
    // The buttons share the card's last line, from the right.
    const int buttonTop = CardHeight - 15 - 34;
    m_parentInfoButton->setGeometry(w - 15 - 96, buttonTop, 96, 34);
    // The review button sits 12 left of the 96-wide parent button, at x = w - 203.
    m_statusButton->setGeometry(w - 15 - 96 - 12 - 80, buttonTop, 80, 34);
}

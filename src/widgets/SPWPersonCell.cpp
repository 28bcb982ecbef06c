/*
 * Fills a contact row from a map and lays it out. The avatar is loaded with the placeholder, the
 * name becomes two styled runs rendered for the label's width, and the phone and an optional
 * address follow beneath. layoutSubviews centres that block upright after every fill that changes
 * it and every resize, and familyRowHeight uses the same sums so the table can size a row before
 * it exists. A single tap recogniser, installed on the first fill, offers the call.
 */
#include "widgets/SPWPersonCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "models/SPWParentHood.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWRichText.h"

#include <QJsonValue>
#include <QLabel>
#include <cmath>

namespace {
constexpr qreal AvatarSide = 50;
// 77 points: the avatar's 15-point margin, its 50-point side and a 12-point gap.
constexpr qreal TextX = 15 + AvatarSide + 12;
constexpr qreal NameHeight = 22;
constexpr qreal PhoneHeight = 16;
constexpr qreal LineGap = 4;
// A family row is 80 points without an address, the address's wrapped height more with one:
// what the name and the phone leave of 80 goes above and below them.
constexpr qreal FamilyRowHeight = 80;
// The address wraps within the row's width less this much.
constexpr qreal AddressInset = 85;

QFont addressFont() {
    QFont font;
    font.setPixelSize(14);
    return font;
}

QString usableAddress(const QJsonValue& address) {
    // An invalid value and the literal text "(null)" both count as no address.
    if (!Values::isValidString(address) || address.toString() == QLatin1String("(null)"))
        return {};
    return address.toString();
}

// A 375-point row wraps the address within 290 points; a measured 33.6 comes back as 34.
qreal addressHeight(const QString& address, qreal rowWidth) {
    if (address.isEmpty())
        return 0;
    // Whole points, as the label is placed on them: a fraction cut away would cut its last line.
    return std::ceil(
        Label::textHeight(address, addressFont(), qMax<qreal>(0, rowWidth - AddressInset), 0));
}
} // namespace

SPWPersonCell::SPWPersonCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWPersonCell"), parent) {
    m_headIcon = new SPWHeadButton(this);
    // Taps pass through the avatar to the row, whose recogniser offers the call.
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headIcon->setImage(ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::RichText);
    m_phoneLabel = new Label(this);
    m_addressLabel = new Label(this);
    QFont phoneFont = m_phoneLabel->font();
    phoneFont.setPixelSize(13);
    m_phoneLabel->setFont(phoneFont);
    m_addressLabel->setFont(addressFont());
    m_addressLabel->setNumberOfLines(0);
    m_addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (Label* label : {m_phoneLabel, m_addressLabel})
        label->setTextColor(SPWGreyText);
    m_addressLabel->hide();
    // Places the parts for the cell's starting size.
    layoutSubviews();
}

SPWPersonCell::~SPWPersonCell() {
    // Detaching walks the cell's subviews, which must still be whole.
    delete m_tap;
}

void SPWPersonCell::updateCellWithPerson(const QVariantMap& person, const QString& childName) {
    loadAvatar(person);
    const QString relation = SPWParentHood::sharedInstance()->nameForRelationId(
        QJsonValue::fromVariant(person.value(QStringLiteral("relation"))));
    // The second run puts the child's name before the relation's name, in the main colour.
    m_nameRuns = {{person.value(QStringLiteral("name")).toString(), SPWDarkText, 16},
                  {QStringLiteral("    %1的%2").arg(childName, relation), SPWMainColor, 12}};
    showName();
    setMobile(person);
    setAddress(usableAddress(QJsonValue::fromVariant(person.value(QStringLiteral("address")))));
    installTap();
}

qreal SPWPersonCell::familyRowHeight(const QJsonValue& address, qreal width) {
    return FamilyRowHeight + addressHeight(usableAddress(address), width);
}

void SPWPersonCell::updateCellWithData(const QVariantMap& data) {
    loadAvatar(data);
    if (data.contains(QStringLiteral("name"))) {
        m_nameRuns = {{data.value(QStringLiteral("name")).toString(), SPWDarkText, 16},
                      {QStringLiteral("   %1").arg(data.value(QStringLiteral("job")).toString()),
                       SPWDarkText, 14}};
        showName();
    }
    setMobile(data);
    // Staff rows never show an address; clearing it also lays the row out again without one.
    setAddress(QString());
    installTap();
}

void SPWPersonCell::setAddress(const QString& address) {
    // The address changes the block's height, so the row is laid out again.
    m_address = address;
    m_addressLabel->setText(address);
    m_addressLabel->setVisible(!address.isEmpty());
    layoutSubviews();
}

void SPWPersonCell::OpenMobile() {
    // An empty number offers nothing.
    if (!m_strMobile.isEmpty())
        SPWTools::makePhoneCall(m_strMobile);
}

void SPWPersonCell::loadAvatar(const QVariantMap& values) {
    // A missing "headIcon" gives an empty address; the placeholder is handed over with it.
    m_headIcon->setImageUrl(QUrl(values.value(QStringLiteral("headIcon")).toString()),
                            Button::State::Normal,
                            ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
}

void SPWPersonCell::setMobile(const QVariantMap& values) {
    m_strMobile = values.value(QStringLiteral("mobile")).toString();
    m_phoneLabel->setText(m_strMobile);
}

void SPWPersonCell::installTap() {
    // A reused cell is filled again and again; a second recogniser would offer two calls.
    if (m_tap)
        return;
    // Made without a parent and deleted in the destructor.
    m_tap = new TapGestureRecognizer([this](TapGestureRecognizer*) { OpenMobile(); });
    m_tap->attach(this);
}

void SPWPersonCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWPersonCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    const qreal address = addressHeight(m_address, w);
    // 42 points for the name and the phone, plus 4 and the wrapped address when there is one.
    const qreal content =
        NameHeight + LineGap + PhoneHeight + (m_address.isEmpty() ? 0 : LineGap + address);
    // An 80-point row without an address gives a top of 19. With a 34-point address the row is 114
    // and the top is 17, leaving 17 below the address as well.
    const qreal top = (h - content) / 2;
    // The avatar stands by the name as it does, centred, in a row without an address.
    const qreal avatarAboveName = (AvatarSide - NameHeight - LineGap - PhoneHeight) / 2;
    ViewGeometry::setFrame(m_headIcon, QRectF(15, top - avatarAboveName, AvatarSide, AvatarSide));
    const qreal textWidth = qMax<qreal>(0, w - TextX - 15);
    ViewGeometry::setFrame(m_nameLabel, QRectF(TextX, top, textWidth, NameHeight));
    const qreal phoneTop = top + NameHeight + LineGap;
    ViewGeometry::setFrame(m_phoneLabel, QRectF(TextX, phoneTop, textWidth, PhoneHeight));
    // The address is as wide as the row less 85, wider than the name and the phone, which keep a
    // 15-point right margin.
    ViewGeometry::setFrame(m_addressLabel, QRectF(TextX, phoneTop + PhoneHeight + LineGap,
                                                  qMax<qreal>(0, w - AddressInset), address));
    // The name line is built for the label's width, so a new width rebuilds it.
    showName();
}

void SPWPersonCell::showName() {
    if (!m_nameRuns.isEmpty())
        m_nameLabel->setText(
            spw_richTextLine(m_nameRuns, m_nameLabel->font(), m_nameLabel->contentsRect().width()));
}

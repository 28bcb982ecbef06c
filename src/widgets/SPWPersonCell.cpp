#include "widgets/SPWPersonCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "models/SPWParentHood.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWRichText.h"

#include <QJsonValue>
#include <QLabel>

namespace {
constexpr qreal AvatarSide = 50;

} // namespace

SPWPersonCell::SPWPersonCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWPersonCell"), parent) {
    m_headIcon = new SPWHeadButton(this);
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headIcon->setImage(ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::RichText);
    m_phoneLabel = new Label(this);
    m_addressLabel = new Label(this);
    for (Label* label : {m_phoneLabel, m_addressLabel}) {
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
        label->setTextColor(SPWGreyText);
    }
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
    m_nameRuns = {{person.value(QStringLiteral("name")).toString(), SPWDarkText, 16},
                  {QStringLiteral("    %1的%2").arg(childName, relation), SPWMainColor, 12}};
    showName();
    setMobile(person);
    m_addressLabel->setText(person.value(QStringLiteral("address")).toString());
    installTap();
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
    installTap();
}

void SPWPersonCell::OpenMobile() {
    if (!m_strMobile.isEmpty())
        SPWTools::makePhoneCall(m_strMobile);
}

void SPWPersonCell::loadAvatar(const QVariantMap& values) {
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
    ViewGeometry::setFrame(m_headIcon, QRectF(15, (h - AvatarSide) / 2, AvatarSide, AvatarSide));
    const qreal x = 15 + AvatarSide + 12;
    const qreal textWidth = qMax<qreal>(0, w - x - 15);
    ViewGeometry::setFrame(m_nameLabel, QRectF(x, h / 2 - 30, textWidth, 22));
    ViewGeometry::setFrame(m_phoneLabel, QRectF(x, h / 2 - 7, textWidth, 16));
    ViewGeometry::setFrame(m_addressLabel, QRectF(x, h / 2 + 11, textWidth, 16));
    showName();
}

void SPWPersonCell::showName() {
    if (!m_nameRuns.isEmpty())
        m_nameLabel->setText(
            spw_richTextLine(m_nameRuns, m_nameLabel->font(), m_nameLabel->contentsRect().width()));
}

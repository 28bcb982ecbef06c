/*
 * Builds a centred column on the screen's page: artwork, the title, the fixed notice and an
 * optional detail line. The detail is kept in a member, so setDetail works before or after the
 * view exists: the label reads it when created and is updated afterwards.
 */
#include "widgets/SPWPlaceholderViewController.h"

#include "models/SPWSession.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"

#include <QLabel>
#include <QVBoxLayout>

SPWPlaceholderViewController::SPWPlaceholderViewController(const QString& title, QObject* parent)
    : ViewController(parent) {
    setTitle(title);
}

QString SPWPlaceholderViewController::notice() {
    return QStringLiteral("即将推出");
}

QWidget* SPWPlaceholderViewController::createView() {
    auto* view = new QWidget;
    setUpPage(view, QColor(248, 248, 248));

    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(32, 0, 32, 0);
    layout->setSpacing(14);
    // Spare height is split 5 to 7 above and below. 240 spare points put 100 above and 140 below,
    // so the column sits a little above centre.
    layout->addStretch(5);

    auto* artwork = new QLabel(view);
    artwork->setObjectName(QStringLiteral("placeholderArtwork"));
    artwork->setPixmap(ImageLibrary::pixmap(QStringLiteral("coming-soon"), QSizeF(120, 120)));
    artwork->setAlignment(Qt::AlignCenter);
    layout->addWidget(artwork);

    auto* heading = new Label(title(), view);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(17);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setTextColor(QColor(80, 80, 80));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* note = new Label(notice(), view);
    note->setObjectName(QStringLiteral("placeholderNotice"));
    QFont noteFont = note->font();
    noteFont.setPixelSize(14);
    note->setFont(noteFont);
    note->setTextColor(QColor(153, 153, 153));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);

    m_detailLabel = new Label(m_detail, view);
    m_detailLabel->setObjectName(QStringLiteral("placeholderDetail"));
    QFont detailFont = m_detailLabel->font();
    detailFont.setPixelSize(14);
    m_detailLabel->setFont(detailFont);
    m_detailLabel->setTextColor(QColor(77, 201, 227));
    m_detailLabel->setAlignment(Qt::AlignCenter);
    m_detailLabel->setWordWrap(true);
    // A hidden detail takes no room, but the 10-point spacing before it stays.
    m_detailLabel->setVisible(!m_detail.isEmpty());
    layout->addSpacing(10);
    layout->addWidget(m_detailLabel);

    layout->addStretch(7);
    return view;
}

void SPWPlaceholderViewController::setDetail(const QString& detail) {
    m_detail = detail;
    // Null before the view is made or after it is gone; then only the text is kept.
    if (m_detailLabel) {
        m_detailLabel->setText(detail);
        m_detailLabel->setVisible(!detail.isEmpty());
    }
}

void SPWPlaceholderViewController::showLoggedInUser() {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    // With no logged-in user the detail stays as it was.
    if (!user)
        return;
    static const QStringList roles = {QStringLiteral("园长"), QStringLiteral("老师"),
                                      QStringLiteral("家长")};
    // A missing or non-numeric identity reads as 0; a number outside the list's three roles gives
    // an empty role.
    const int identity = user->identity().value_or(QString()).toInt();
    QStringList place;
    // Missing or empty parts are skipped, so a user with only a school gets just the school on the
    // second line, with no stray separator.
    for (const OptionalString& part : {user->schoolName(), user->className()}) {
        if (part && !part->isEmpty())
            place.append(*part);
    }
    setDetail(QStringLiteral("%1 · %2\n%3")
                  .arg(user->name().value_or(QString()), roles.value(identity),
                       place.join(QStringLiteral(" · "))));
}

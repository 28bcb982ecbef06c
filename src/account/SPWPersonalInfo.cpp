/*
 * Helpers shared by the setup forms: loading an avatar, testing a school id, filling the parent's
 * details from the session, and attaching table header and footer views. Each one works only on
 * the widgets it is passed and keeps no state.
 */
#include "account/SPWPersonalInfo.h"

#include "account/SPWOnboardingChain.h"
#include "common/SPWPictures.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

namespace SPWPersonalInfo {

void showAvatar(SPWHeadButton* button, const std::optional<QUrl>& url) {
    // Loaded up front so one picture serves both as the loading placeholder and as the fallback.
    const QPixmap placeholder = ImageLibrary::pixmap(QString(SPWAvatarPlaceholder));
    // Only web addresses load; anything else ("", "(null)") keeps the default head.
    const QString scheme = url ? url->scheme() : QString();
    if (url && url->isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        button->setImageUrl(*url, Button::State::Normal, placeholder);
    else {
        // A reused button drops the picture it was still loading.
        button->cancelImageLoad();
        button->setImage(placeholder);
    }
}

bool isSchool(const OptionalString& schoolId) {
    // "12" names a school; nullopt, "", "0" and "(null)" do not.
    return schoolId && !schoolId->isEmpty() && *schoolId != QLatin1String("0") &&
           *schoolId != QLatin1String("(null)");
}

void showParentDetails(SPWHeadButton* avatar, TextField* name, TextField* address,
                       TextField* phone) {
    // Without a logged-in user every field is emptied and the default head is shown; any missing
    // detail also becomes empty text.
    auto user = SPWSession::sharedInstance()->loggedInUser();
    showAvatar(avatar, user ? user->headIcon() : std::nullopt);
    name->setText(user ? user->name().value_or(QString()) : QString());
    address->setText(user ? user->address().value_or(QString()) : QString());
    phone->setText(user ? user->cellNumber().value_or(QString()) : QString());
}

Label* addHeader(TableView* table, const QString& heading, const QString& note) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("formHeader"));
    // Fixed at 100 high and the table's current width.
    header->resize(table->width(), 100);
    Label* noteLabel = SPWFormPage::addHeading(header, heading, note);
    // The note label is handed back so the caller can still reach it once the header is installed.
    table->setTableHeaderView(header);
    return noteLabel;
}

QWidget* addChangeIdentifyFooter(TableViewController* screen) {
    TableView* table = screen->tableView();
    // The table shows its footer; the panel inside stays hidden until the chain asks for it.
    auto* footer = new QWidget;
    // 64 high, with the panel placed 10 below its top.
    footer->resize(table->width(), 64);
    QWidget* panel = SPWOnboardingChain::makeChangeIdentifyView(screen, table->width());
    // Reparented into the footer, so it is laid out and shown with it.
    panel->setParent(footer);
    panel->move(0, 10);
    table->setTableFooterView(footer);
    return panel;
}

} // namespace SPWPersonalInfo

#pragma once

#include "platform/foundation/JsonModel.h"

#include <QUrl>
#include <optional>

class Label;
class SPWHeadButton;
class TableView;
class TextField;
class TableViewController;

// What the personal-information forms and the code entries share.
namespace SPWPersonalInfo {

// A picture in an avatar button, the default head until it arrives; an address that is not a
// web address ("", "(null)") shows the default head without a load.
void showAvatar(SPWHeadButton* button, const std::optional<QUrl>& url);
// A school id that names a school: not nothing, empty, "0" or "(null)".
bool isSchool(const OptionalString& schoolId);
// The logged-in parent's avatar, name, address and contact phone in a form.
void showParentDetails(SPWHeadButton* avatar, TextField* name, TextField* address,
                       TextField* phone);
// A heading with a note under it above the table's rows; answers the note.
Label* addHeader(TableView* table, const QString& heading, const QString& note);
// The footer of a setup screen: the hidden change-identity panel (answered), which the screen
// shows in the onboarding chain.
QWidget* addChangeIdentifyFooter(TableViewController* screen);

} // namespace SPWPersonalInfo

#pragma once

#include "platform/foundation/JsonModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// What the child form shows and does next, without a widget. Without a child id it creates a
// child for the class just joined; with one it shows the child, lets a parent with the right to
// edit change and save it, and offers to make it the current child or to move it to a class.
//
// The right to edit is only known once the child has loaded: until then, and after a failed
// fetch, there is no edit button, so nothing is ever saved over a child the form does not
// know. A save sends the form's texts as they stand, and the birthday, the relation and the
// picture only when chosen anew in the form.
class SPWInputChildInfoViewModel {
public:
    enum class Mode { Create, Show };
    enum class RightButton { None, Edit, Done };
    enum class Step {
        None,
        Toast,       // show `text`
        Reload,      // the state changed: draw it again
        ReLink,      // the class invitation-code entry for `childId`
        SwitchAlert, // ask before making the child the current one
        Switch,      // "parent/switchCurrentChild" with `childId`
        Save,        // create or update with `values`
        PopToRoot,
        PopToChildList,
        EnterHome,
    };
    // What the form's fields hold.
    struct Values {
        OptionalString headIcon; // an uploaded picture's address
        OptionalString childName;
        OptionalString aliasName;
        OptionalString gender;
        std::optional<QDateTime> birthday;
        OptionalString foodProhibited;
        OptionalString relationId;
        bool operator==(const Values&) const = default;
    };
    struct Next {
        Step step = Step::None;
        QString text;
        QString childId;
        Values values;
    };

    SPWInputChildInfoViewModel(const OptionalString& childId, const OptionalString& propStatus,
                               bool isCurrent, const OptionalString& propParentId,
                               const OptionalString& uid);

    Mode mode() const { return m_childId ? Mode::Show : Mode::Create; }
    // The action button opens the class re-link: the current child, or a child the teacher
    // removed from the class whose first parent is the user.
    bool isReLinkMode() const;
    QString title() const;
    // The action button's title; nothing keeps the creation title.
    OptionalString actionTitle() const;
    bool isActionButtonHidden() const { return m_actionHidden; }
    RightButton rightButton() const;
    bool isEditing() const { return m_editing; }
    bool areFieldsEnabled() const { return mode() == Mode::Create || m_editing; }
    bool areMarksShown() const { return mode() == Mode::Create || m_editing; }
    int hintRows() const { return mode() == Mode::Create ? 1 : 0; }
    bool isLoaded() const { return m_loaded; }
    // The user may edit the loaded child: its first parent, a father or a mother.
    bool canEdit() const;
    const QJsonObject& childInfo() const { return m_childInfo; }

    void childLoaded(const QJsonObject& childInfo);
    Next editPressed(const Values& form);
    Next saved(const Values& sent);
    Next actionPressed(const Values& form) const;
    Next switchConfirmed() const;
    Next switched() const;
    // After the creation; `childListBelow`: the children list is the third screen from the top.
    Next created(bool childListBelow) const;

    // A child's info as form values.
    static Values valuesOf(const QJsonObject& childInfo);
    // The gender a save sends, from the code the gender field holds (loaded or picked) and the
    // text it shows. A new child is sent as shown: the field's "男" before any pick is male.
    // A child shown here is sent with its code alone, so one the server holds without a gender
    // is never given one by a save.
    OptionalString genderToSend(const OptionalString& held, const QString& shown) const;

private:
    static Next make(Step step);

    OptionalString m_childId;
    OptionalString m_propStatus;
    bool m_isCurrent = false;
    OptionalString m_propParentId;
    OptionalString m_uid;
    QJsonObject m_childInfo;
    bool m_loaded = false;
    bool m_editing = false;
    bool m_actionHidden = false;
};

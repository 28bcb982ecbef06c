#pragma once

#include "models/SPWSchoolInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWFormTableViewController.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>
#include <memory>

class SPWUserInfo;

// A director's or teacher's own details: avatar, name, gender and contact phone, and for a
// director whose school record was handed in, whether that phone is public. Saving sends the
// details when they changed, then the public-phone choice when it changed, and returns.
//
// The public-phone choice belongs to a school: without the director's school record the row is
// not shown and the choice is never sent.
class SPWEditInfoViewController : public SPWFormTableViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWEditInfoViewController(QObject* parent = nullptr);

    // The director's school record as the centre holds it (not a copy); nothing for a teacher.
    std::shared_ptr<SPWSchoolInfo> schoolInfo() const { return m_schoolInfo; }
    void setSchoolInfo(const std::shared_ptr<SPWSchoolInfo>& schoolInfo) {
        m_schoolInfo = schoolInfo;
    }
    bool isOpen() const { return m_isOpen; }

    SPWHeadButton* headIcon() const { return m_headIcon; }
    SPWTextField* nameTextField() const { return m_nameTextField; }
    SPWGenderTextField* genderTextField() const { return m_genderTextField; }
    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    Button* isOpenButton() const { return m_isOpenButton; }
    Button* saveButton() const { return m_saveButton; }

    void saveAction();
    void isOpenAction();
    void commitInfo();
    void updateOpenState();
    bool isInfoChanged() const;
    void configView();

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

    int numberOfRows(TableView* tableView, int section) override;
    qreal heightForFooter(TableView* tableView, int section) override;
    QWidget* viewForFooter(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    bool isTeacher() const;
    // The public-phone row: a director with a school record.
    bool showsOpenRow() const;
    void showOpenState();
    void pop();

    std::shared_ptr<SPWSchoolInfo> m_schoolInfo;
    bool m_isOpen = true;
    QPointer<SPWHeadButton> m_headIcon;
    QPointer<SPWTextField> m_nameTextField;
    QPointer<SPWGenderTextField> m_genderTextField;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<Button> m_isOpenButton;
    QPointer<Button> m_saveButton;
    QPointer<Label> m_phoneNotice;
};

STORYBOARD_ROW(SPWEditInfoViewController);

#pragma once

#include "account/SPWSchoolFormViewController.h"
#include "models/SPWSchoolInfo.h"
#include "widgets/SPWTextField.h"

#include <QPointer>
#include <memory>

// The details of the director's school: name, region, address and telephone, and the finance,
// doctor and school-bus contacts. It edits the school record its opener hands it (the one the
// director's screens show) and, once the server has saved, writes the new values into it.
class SPWEditSchoolViewController : public SPWSchoolFormViewController {
    Q_OBJECT
public:
    explicit SPWEditSchoolViewController(QObject* parent = nullptr);
    ~SPWEditSchoolViewController() override;

    std::shared_ptr<SPWSchoolInfo> schoolInfo() const { return m_schoolInfo; }
    void setSchoolInfo(const std::shared_ptr<SPWSchoolInfo>& schoolInfo) {
        m_schoolInfo = schoolInfo;
    }

    SPWTextField* schoolNameTextField() const { return m_schoolNameTextField; }
    SPWTextField* addressTextField() const { return m_addressTextField; }
    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWTextField* financialNameTextField() const { return m_financialNameTextField; }
    SPWTextField* financialPhoneTextField() const { return m_financialPhoneTextField; }
    SPWTextField* doctorNameTextField() const { return m_doctorNameTextField; }
    SPWTextField* doctorPhoneTextField() const { return m_doctorPhoneTextField; }
    SPWTextField* schoolBusNameTextField() const { return m_schoolBusNameTextField; }
    SPWTextField* schoolBusPhoneTextField() const { return m_schoolBusPhoneTextField; }
    QWidget* clearView() const { return m_clearView; }

    void saveAction();
    // Closes the keyboard: the cover goes and the field being edited gives it up.
    void HiddenKeyBoard();

    // TextFieldDelegate
    bool shouldBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

    // The table: four cards; the first two sections open with a grey gap.
    qreal heightForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    QWidget* makeHeader(TableView* tableView, int section) override;

private:
    void buildCells();
    void configView();
    void updateSchoolInfo();

    std::shared_ptr<SPWSchoolInfo> m_schoolInfo;
    QPointer<SPWTextField> m_schoolNameTextField;
    QPointer<SPWTextField> m_addressTextField;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWTextField> m_financialNameTextField;
    QPointer<SPWTextField> m_financialPhoneTextField;
    QPointer<SPWTextField> m_doctorNameTextField;
    QPointer<SPWTextField> m_doctorPhoneTextField;
    QPointer<SPWTextField> m_schoolBusNameTextField;
    QPointer<SPWTextField> m_schoolBusPhoneTextField;
    QPointer<QWidget> m_clearView;
};

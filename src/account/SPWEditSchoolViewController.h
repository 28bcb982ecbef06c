#pragma once

#include "models/SPWCityManager.h"
#include "models/SPWSchoolInfo.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWTextField.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <memory>

class TableViewCell;
class TextField;

// The details of the director's school: name, region, address and telephone, and the finance,
// doctor and school-bus contacts. It edits the school record its opener hands it (the one the
// director's screens show) and, once the server has saved, writes the new values into it.
class SPWEditSchoolViewController : public TableViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWEditSchoolViewController(QObject* parent = nullptr);
    ~SPWEditSchoolViewController() override;

    std::shared_ptr<SPWSchoolInfo> schoolInfo() const { return m_schoolInfo; }
    void setSchoolInfo(const std::shared_ptr<SPWSchoolInfo>& schoolInfo) {
        m_schoolInfo = schoolInfo;
    }

    SPWTextField* schoolNameTextField() const { return m_schoolNameTextField; }
    SPWTextField* cityTextField() const { return m_cityTextField; }
    SPWTextField* addressTextField() const { return m_addressTextField; }
    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWTextField* financialNameTextField() const { return m_financialNameTextField; }
    SPWTextField* financialPhoneTextField() const { return m_financialPhoneTextField; }
    SPWTextField* doctorNameTextField() const { return m_doctorNameTextField; }
    SPWTextField* doctorPhoneTextField() const { return m_doctorPhoneTextField; }
    SPWTextField* schoolBusNameTextField() const { return m_schoolBusNameTextField; }
    SPWTextField* schoolBusPhoneTextField() const { return m_schoolBusPhoneTextField; }
    QWidget* clearView() const { return m_clearView; }
    SPWCityManager::OptionalRegion selectedCity() const { return m_selectedCity; }
    SPWCityManager::OptionalRegion selectedCounty() const { return m_selectedCounty; }

    void saveAction();
    // Closes the keyboard: the cover goes and the field being edited gives it up.
    void HiddenKeyBoard();

    // TextFieldDelegate
    bool shouldBeginEditing(TextField* field) override;
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

    // The table: four cards, one a section; the first two sections open with a grey gap.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void buildCells();
    void configView();
    void regionPicked(const SPWCityManager::OptionalRegion& city,
                      const SPWCityManager::OptionalRegion& county, const QString& text);
    void updateSchoolInfo();

    std::shared_ptr<SPWSchoolInfo> m_schoolInfo;
    SPWCityManager::OptionalRegion m_selectedCity;
    SPWCityManager::OptionalRegion m_selectedCounty;
    QPointer<SPWTextField> m_schoolNameTextField;
    QPointer<SPWTextField> m_cityTextField;
    QPointer<SPWTextField> m_addressTextField;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWTextField> m_financialNameTextField;
    QPointer<SPWTextField> m_financialPhoneTextField;
    QPointer<SPWTextField> m_doctorNameTextField;
    QPointer<SPWTextField> m_doctorPhoneTextField;
    QPointer<SPWTextField> m_schoolBusNameTextField;
    QPointer<SPWTextField> m_schoolBusPhoneTextField;
    QPointer<QWidget> m_clearView;
    QList<QPointer<TableViewCell>> m_cells;
    QList<int> m_cellHeights;
    QHash<int, QPointer<QWidget>> m_headers;
};

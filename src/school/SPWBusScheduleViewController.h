#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/TableViewController.h"
#include "widgets/SPWEmptyListView.h"

#include <QPointer>
#include <memory>

class SPWBusScheduleViewModel;

// The school-bus routes of a school, created in code: one section per route, headed by its
// name, with a caption row and then the stops in riding order, each with its morning and
// afternoon times.
class SPWBusScheduleViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWBusScheduleViewController(QObject* parent = nullptr);
    ~SPWBusScheduleViewController() override;

    // Set by the opener before the screen loads.
    OptionalString schoolID() const { return m_schoolID; }
    void setSchoolID(const OptionalString& schoolID) { m_schoolID = schoolID; }

    SPWBusScheduleViewModel* viewModel() const { return m_viewModel.get(); }
    // Made on first need; nullptr until then.
    SPWEmptyListView* emptyView() const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    qreal heightForFooter(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void loadBusInfo();
    void showEmptyView();
    void removeEmptyView();

    OptionalString m_schoolID;
    std::shared_ptr<SPWBusScheduleViewModel> m_viewModel;
    QPointer<SPWEmptyListView> m_emptyView;
};

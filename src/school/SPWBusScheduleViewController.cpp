/*
 * Shows a school's bus routes as a table, one section per route with a header naming it. Each
 * section has a caption row followed by one row per stop, the last drawn as the end of the line.
 * The view model, made in viewDidLoad from m_schoolID, loads the routes and answers every count
 * and text the table asks for; until it exists the table reports no sections or rows.
 */
#include "school/SPWBusScheduleViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "school/SPWBusEndStopTableCell.h"
#include "school/SPWBusScheduleTableCell.h"
#include "school/SPWBusScheduleViewModel.h"
#include "school/SPWBusSectionHeaderView.h"
#include "school/SPWBusStartStopTableCell.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
constexpr QLatin1StringView StartIdentifier{"SPWBusStartStopTableCell"};
constexpr QLatin1StringView StopIdentifier{"SPWBusScheduleTableCell"};
constexpr QLatin1StringView EndIdentifier{"SPWBusEndStopTableCell"};
constexpr QLatin1StringView HeaderIdentifier{"SPWBusSectionHeaderView"};
} // namespace

SPWBusScheduleViewController::SPWBusScheduleViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("班车路线"));
}

SPWBusScheduleViewController::~SPWBusScheduleViewController() = default;

SPWEmptyListView* SPWBusScheduleViewController::emptyView() const {
    return m_emptyView;
}

void SPWBusScheduleViewController::viewDidLoad() {
    TableView* table = tableView();
    table->setAllowsSelection(false);
    // Each factory must build the class cellForRow casts its identifier to; the casts there are
    // unchecked.
    table->registerCell(StartIdentifier, [] { return new SPWBusStartStopTableCell; });
    table->registerCell(StopIdentifier, [] { return new SPWBusScheduleTableCell; });
    table->registerCell(EndIdentifier, [] { return new SPWBusEndStopTableCell; });
    table->registerHeaderFooterView(HeaderIdentifier, [] { return new SPWBusSectionHeaderView; });
    // The view model takes the school id now, so m_schoolID has to be set before the view loads.
    m_viewModel = std::make_shared<SPWBusScheduleViewModel>(m_schoolID);
    loadBusInfo();
}

void SPWBusScheduleViewController::loadBusInfo() {
    spw_showProgress(this);
    // The load may finish after this controller is gone; the guarded pointer turns that into a
    // no-op.
    QPointer<SPWBusScheduleViewController> weakSelf(this);
    m_viewModel->loadBusScheduleWithCompletionHandler(
        spw_sender(this),
        [weakSelf](const std::optional<QJsonArray>& routes, const OptionalString& message) {
            if (!weakSelf)
                return;
            spw_hideProgress(weakSelf);
            if (!routes) {
                // Without a school there is nothing to say. A failure is no empty schedule: the
                // table stays as it is, with no empty view.
                if (weakSelf->m_schoolID != QStringLiteral("0"))
                    spw_showToastMessage(message.value_or(QString()), weakSelf);
                return;
            }
            // An empty but successful list shows the empty view; any routes remove it.
            if (routes->isEmpty())
                weakSelf->showEmptyView();
            else
                weakSelf->removeEmptyView();
            weakSelf->tableView()->reloadData();
        });
}

void SPWBusScheduleViewController::showEmptyView() {
    // The empty view is created once and shown again on later empty loads.
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无班车线路"), view());
    m_emptyView->showOver(view());
}

void SPWBusScheduleViewController::removeEmptyView() {
    if (m_emptyView)
        m_emptyView->remove();
}

int SPWBusScheduleViewController::numberOfSections(TableView*) {
    return m_viewModel ? m_viewModel->countOfRoutes() : 0;
}

int SPWBusScheduleViewController::numberOfRows(TableView*, int section) {
    // One row more than the stops: row 0 is the caption row.
    return m_viewModel ? m_viewModel->countOfStopsForRouteIndex(section) + 1 : 0;
}

TableViewCell* SPWBusScheduleViewController::cellForRow(TableView* table,
                                                        const IndexPath& indexPath) {
    const int route = indexPath.section;
    const int row = indexPath.row;
    // Row 0 is the caption row, reusing the stop-name label to show the column title.
    if (row == 0) {
        auto* cell =
            static_cast<SPWBusStartStopTableCell*>(table->dequeueReusableCell(StartIdentifier));
        cell->stopName()->setText(QStringLiteral("站点"));
        return cell;
    }
    const int stops = m_viewModel->countOfStopsForRouteIndex(route);
    // Stop rows are 1-based. With 3 stops, rows 1 and 2 use the plain cell and row 3 the end cell;
    // stop indexes 0 to 2 go to the view model.
    const int stop = row - 1;
    auto* cell = static_cast<SPWBusScheduleTableCell*>(
        table->dequeueReusableCell(row == stops ? EndIdentifier : StopIdentifier));
    cell->updateCell(m_viewModel->stopNameForRouteIndex(route, stop),
                     m_viewModel->morningTimeForRouteIndex(route, stop),
                     m_viewModel->afternoonTimeForRouteIndex(route, stop));
    // Row 1 is the first stop, so its line starts at the stop's mark; with one stop it is also the
    // end cell.
    cell->setFirstStop(row == 1);
    return cell;
}

qreal SPWBusScheduleViewController::heightForRow(TableView*, const IndexPath&) {
    return 34;
}

qreal SPWBusScheduleViewController::heightForHeader(TableView*, int) {
    return 44;
}

qreal SPWBusScheduleViewController::heightForFooter(TableView*, int) {
    return 0;
}

QWidget* SPWBusScheduleViewController::viewForHeader(TableView* table, int section) {
    auto* header = qobject_cast<SPWBusSectionHeaderView*>(
        table->dequeueReusableHeaderFooterView(HeaderIdentifier));
    // A pooled view of another type gives no header for the section.
    if (!header)
        return nullptr;
    // A route without a name gets an empty header text.
    header->lineName()->setText(m_viewModel->routeNameForRouteIndex(section).value_or(QString()));
    return header;
}

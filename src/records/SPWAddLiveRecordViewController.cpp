/*
 * Lets a teacher enter one life-record kind for each child of the class on one day. When the view
 * loads it builds the entry list for the kind, decides from the date whether the day can be
 * edited, registers every kind's input cell and then fetches the class's children. Only once the
 * children have arrived does it fetch the day's stored values, so those values land on a list that
 * already holds one entry per child. Cells write each changed value back into the entry list by
 * row, and the finish action collects the entries and posts them all in one request.
 */
#include "records/SPWAddLiveRecordViewController.h"

#include "common/SPWTools.h"
#include "models/SPWLiveRecord.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWClassChildrenHandler.h"
#include "models/handlers/SPWGetClassLiveRecordHandler.h"
#include "models/handlers/SPWPostLiveRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "records/SPWCanRecordCell.h"
#include "records/SPWJiaCanRecordCell.h"
#include "records/SPWLiveRecordSectionView.h"
#include "records/SPWShitRecordCell.h"
#include "records/SPWSnapRecordCell.h"
#include "records/SPWWaterRecordCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
// Makes the factory the table calls whenever it needs a new cell for an identifier, giving a fresh
// cell of the given type each time.
template <class Cell>
std::function<TableViewCell*()> factory() {
    return [] { return new Cell; };
}
} // namespace

SPWAddLiveRecordViewController::SPWAddLiveRecordViewController(QObject* parent)
    : TableViewController(parent) {
    // The finish button is always installed here; viewDidLoad takes it away again when the chosen
    // day is not today.
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("完成"), [this] { finishAction(); }));
}

void SPWAddLiveRecordViewController::setLiveRecord(std::shared_ptr<SPWLiveRecord> liveRecord) {
    m_liveRecord = std::move(liveRecord);
}

int SPWAddLiveRecordViewController::kind() const {
    // With no record set, the kind is 0, which cellIdentifier maps to its default and
    // heightForHeader checks through the section view's nib name.
    return m_liveRecord ? m_liveRecord->kind() : 0;
}

// Several kinds share one cell: 4, 6 and 8 all use the can cell, 5 and 7 the jia-can cell; any
// kind not listed gives an empty identifier.
QString SPWAddLiveRecordViewController::cellIdentifier(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("SPWWaterRecordCell");
    case 2:
        return QStringLiteral("SPWShitRecordCell");
    case 3:
        return QStringLiteral("SPWSnapRecordCell");
    case 4:
    case 6:
    case 8:
        return QStringLiteral("SPWCanRecordCell");
    case 5:
    case 7:
        return QStringLiteral("SPWJiaCanRecordCell");
    default:
        return QString();
    }
}

void SPWAddLiveRecordViewController::viewDidLoad() {
    // The entry list is built from the kind only here, so the record has to be set before the view
    // loads.
    m_values = SPWLiveRecordEntryList(kind());
    // Only a date that SPWTools compares as the same as today can be edited; any earlier or later
    // day is read-only.
    m_editable = SPWTools::compareWithToday(m_date) == SPWTools::ComparisonResult::OrderedSame;
    if (!m_editable)
        navigationItem()->setRightBarButtonItem(nullptr);
    setTitle(m_liveRecord ? m_liveRecord->typeString() : QString());

    TableView* table = tableView();
    table->registerCell(QStringLiteral("SPWWaterRecordCell"), factory<SPWWaterRecordCell>());
    table->registerCell(QStringLiteral("SPWShitRecordCell"), factory<SPWShitRecordCell>());
    table->registerCell(QStringLiteral("SPWSnapRecordCell"), factory<SPWSnapRecordCell>());
    table->registerCell(QStringLiteral("SPWCanRecordCell"), factory<SPWCanRecordCell>());
    table->registerCell(QStringLiteral("SPWJiaCanRecordCell"), factory<SPWJiaCanRecordCell>());
    // The rows only take the taps of their own controls.
    table->setAllowsSelection(false);
    table->setTableFooterView(new QWidget);
    // loadClass chains into loadDayValues, so no stored value is applied before the class's
    // children are in the list.
    loadClass();
}

void SPWAddLiveRecordViewController::loadClass() {
    auto handler = std::make_shared<SPWClassChildrenHandler>();
    handler->setupGetChildrenOfUserClass();
    spw_send(this, handler, {.success = [this](const QVariant& result) {
                 // The editable flag goes in with the children; a result that does not read as an
                 // array gives an empty class, which is still followed by the day's values and a
                 // reload.
                 m_values.setChildren(
                     resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray()), m_editable);
                 loadDayValues();
                 tableView()->reloadData();
             }});
}

void SPWAddLiveRecordViewController::loadDayValues() {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWGetClassLiveRecordHandler>();
    // The class comes from the logged-in user, and with no user it is sent empty; the kind goes as
    // its decimal string, so kind 3 is sent as "3".
    handler->setupGetClsssRecord(user ? user->classID() : std::nullopt, m_date,
                                 QString::number(kind()));
    spw_send(this, handler,
             {.success =
                  [this](const QVariant& result) {
                      const auto records =
                          resultAs<QList<std::shared_ptr<SPWLiveRecord>>>(result, std::nullopt);
                      // A result that does not read as a list of records leaves the entries as
                      // they were.
                      if (!records)
                          return;
                      m_values.applyRecords(*records);
                      tableView()->reloadData();
                  },
              // Without the day's values the rows simply show none.
              .failure = [](const Error&) {},
              .showsProgress = false});
}

int SPWAddLiveRecordViewController::numberOfRows(TableView*, int) {
    return m_values.rowCount();
}

TableViewCell* SPWAddLiveRecordViewController::cellForRow(TableView* tableView,
                                                          const IndexPath& indexPath) {
    auto* cell = qobject_cast<SPWInputLiveRecordBaseCell*>(
        tableView->dequeueReusableCell(cellIdentifier(kind())));
    if (!cell)
        return nullptr;
    cell->updateChildInfo(m_values.child(indexPath.row));
    // Each row sets either a value or the no-value state, so a reused cell is set afresh for the
    // row it now shows.
    if (const auto value = m_values.valueAt(indexPath.row))
        cell->updateValue(*value);
    else
        cell->showNoValue();
    // A past day is only looked at; the look of the chosen options stays as it is.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents, !m_editable);
    // The cell keeps this callback, so the weak pointer makes a call that comes after the
    // controller is gone do nothing.
    QPointer<SPWAddLiveRecordViewController> weakSelf(this);
    cell->setValueChanged([weakSelf](SPWInputLiveRecordBaseCell* changed, qint64 value) {
        if (!weakSelf)
            return;
        // The row is looked up when the value changes rather than captured here, because a reused
        // cell may by then stand for another child.
        if (const auto row = weakSelf->tableView()->indexPathForCell(changed))
            weakSelf->m_values.setValue(row->row, value);
    });
    return cell;
}

qreal SPWAddLiveRecordViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWInputLiveRecordBaseCell::RowHeight;
}

qreal SPWAddLiveRecordViewController::heightForHeader(TableView*, int) {
    // Kinds with no section nib get a header height of 0, so no header shows for them.
    return SPWLiveRecordSectionView::nibNameForKind(kind()).isEmpty()
               ? 0
               : SPWLiveRecordSectionView::Height;
}

QWidget* SPWAddLiveRecordViewController::viewForHeader(TableView*, int) {
    // One header for the screen's life; the table shows it again whenever it asks.
    if (!m_header)
        m_header =
            SPWLiveRecordSectionView::loadNib(SPWLiveRecordSectionView::nibNameForKind(kind()));
    return m_header;
}

void SPWAddLiveRecordViewController::finishAction() {
    const QJsonArray entries = m_values.collected();
    // When no entries are collected, a toast asks for a record and nothing is sent.
    if (entries.isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入生活记录"), this);
        return;
    }
    auto handler = std::make_shared<SPWPostLiveRecordHandler>();
    // The post carries the session's uid and the record's type, which is empty when no record is
    // set; on success spw_closeSentForm closes the form.
    handler->setupWithUid(SPWSession::sharedInstance()->uid(),
                          m_liveRecord ? m_liveRecord->type() : std::nullopt, entries);
    spw_send(this, handler,
             {.success = [this](const QVariant&) { spw_closeSentForm(this); },
              .leavesWhenRemovedFromClass = true});
}

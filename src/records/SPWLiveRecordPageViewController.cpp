/*
 * Shared page of the life-record overviews: a week strip on top and a table below it, with this
 * controller as the table's data source and delegate. Subclasses supply the rows and loadDay. This
 * class keeps m_currentDate, which the week strip changes and which the cookbook request and
 * recipe lookups read. On a new day the strip's callback sets the date first, then asks for the
 * day and the cookbook, then reloads.
 */
#include "records/SPWLiveRecordPageViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/SPWCookBook.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWLiveRecordListCell.h"
#include "widgets/SPWWeekView.h"

SPWLiveRecordPageViewController::SPWLiveRecordPageViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("生活记录"));
}

SPWWeekView* SPWLiveRecordPageViewController::weekView() {
    // Calling view() first makes sure the page and its pointers exist before the pointer is
    // returned.
    view();
    return m_weekView;
}

TableView* SPWLiveRecordPageViewController::tableView() {
    view();
    return m_tableView;
}

// The same "yyyy.MM.dd" form that SPWLiveRecordDays files values under.
QString SPWLiveRecordPageViewController::dayKey(const QDateTime& date) {
    return SPWTools::dateString(date, QStringLiteral("yyyy.MM.dd"));
}

QWidget* SPWLiveRecordPageViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, SPWPageGrey);
    const QSizeF screen = ScreenMetrics::size();
    m_weekView = new SPWWeekView(QRectF(0, 0, screen.width(), WeekViewHeight), page);
    m_weekView->setObjectName(QStringLiteral("weekView"));
    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ViewGeometry::setBackgroundColor(m_tableView, SPWPageGrey);
    ViewGeometry::setFrame(
        m_tableView, QRectF(0, WeekViewHeight, screen.width(), page->height() - WeekViewHeight));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    return page;
}

void SPWLiveRecordPageViewController::fitTable() {
    // The height is clamped at zero when the view is shorter than the week strip.
    ViewGeometry::setFrame(m_tableView,
                           QRectF(0, WeekViewHeight, ViewGeometry::width(view()),
                                  qMax<qreal>(0, ViewGeometry::height(view()) - WeekViewHeight)));
}

void SPWLiveRecordPageViewController::viewDidLayoutSubviews() {
    // The page is fitted under the navigation bar once pushed, after it loaded: a table of the
    // old height would hold its last rows below the window's edge.
    fitTable();
}

void SPWLiveRecordPageViewController::viewDidLoad() {
    fitTable();
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->registerCell(QStringLiteral("SPWLiveRecordListCell"),
                              [] { return new SPWLiveRecordListCell; });
    // A QPointer, so a strip callback arriving after the controller is gone does nothing.
    QPointer<SPWLiveRecordPageViewController> weakSelf(this);
    m_weekView->indexChanged([weakSelf](qint64, const QDateTime& date) {
        if (!weakSelf)
            return;
        // The date must change before loadCookBook, which requests the cookbook of m_currentDate.
        weakSelf->m_currentDate = date;
        weakSelf->loadDay(date);
        weakSelf->loadCookBook();
        // Reloads at once, showing whatever is already filed for the new day until its reply
        // arrives.
        weakSelf->m_tableView->reloadData();
    });
}

void SPWLiveRecordPageViewController::loadCookBook() {
    QPointer<SPWLiveRecordPageViewController> weakSelf(this);
    // The reply itself is not read: it only triggers a reload, and recipe() looks the values up
    // from the shared cookbook afterwards.
    SPWCookBook::sharedInstance()->getSchoolCookBook(m_currentDate,
                                                     [weakSelf](const std::optional<QJsonObject>&) {
                                                         if (weakSelf)
                                                             weakSelf->m_tableView->reloadData();
                                                     });
}

QString SPWLiveRecordPageViewController::recipe(int kind) const {
    // An empty string when the cookbook has no recipe for that kind and day.
    return SPWCookBook::sharedInstance()->recipeWithType(kind, m_currentDate).value_or(QString());
}

SPWLiveRecordListCell* SPWLiveRecordPageViewController::dequeueCell() {
    // Relies on the registration made in viewDidLoad; the cast yields null if the dequeued cell is
    // not an SPWLiveRecordListCell.
    return qobject_cast<SPWLiveRecordListCell*>(
        m_tableView->dequeueReusableCell(QStringLiteral("SPWLiveRecordListCell")));
}

qreal SPWLiveRecordPageViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWLiveRecordListCell::RowHeight;
}

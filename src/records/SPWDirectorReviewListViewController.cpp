/*
 * Shows one class's reviews to the director a page at a time. SPWReviewPages builds a list handler
 * for each page number it asks for and fills the table from the replies. Rows and heights come
 * from the shared SPWDirectorReviewRows, under this list's cell names and date pattern. The first
 * page is requested when the view loads, and each row that comes into view is passed on to the
 * pager.
 */
#include "records/SPWDirectorReviewListViewController.h"

#include "models/SPWReview.h"
#include "models/handlers/SPWReviewListHandler.h"
#include "platform/ui/TableView.h"
#include "records/SPWDirectorReviewRows.h"

namespace {
// Built on first use and shared by every instance of this list.
const SPWDirectorReviewRows& rows() {
    static const SPWDirectorReviewRows value(QStringLiteral("SPWDirectorReviewCellIdentifier"),
                                             QStringLiteral("SPWDirectorNoReplyCellIdentifier"),
                                             QStringLiteral("yyyy.MM.dd HH:mm"));
    return value;
}
} // namespace

SPWDirectorReviewListViewController::SPWDirectorReviewListViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("家长评价"));
    // The lambda reads m_classID each time a page is requested, so setClassID must be called
    // before the view loads.
    m_pages = new SPWReviewPages(this, 0, SPWReviewPages::Progress::EveryPage, [this](qint64 page) {
        auto handler = std::make_shared<SPWReviewListHandler>();
        handler->setupGetReviewsWithClassID(m_classID, int(page), SPWPaging::PageSize);
        return handler;
    });
}

void SPWDirectorReviewListViewController::viewDidLoad() {
    TableView* table = tableView();
    // Row taps do nothing; only a row's reply button acts.
    table->setAllowsSelection(false);
    rows().registerCells(table);
    m_pages->setTable(table);
    getReviewList();
}

void SPWDirectorReviewListViewController::getReviewList() {
    m_pages->loadNextPage();
}

void SPWDirectorReviewListViewController::showReplyView(const IndexPath& indexPath) {
    SPWDirectorReviewRows::showReply(this, m_pages->reviews(), indexPath);
}

int SPWDirectorReviewListViewController::numberOfRows(TableView*, int) {
    return int(m_pages->reviews().size());
}

TableViewCell* SPWDirectorReviewListViewController::cellForRow(TableView* tableView,
                                                               const IndexPath& indexPath) {
    const SPWReview& review = *m_pages->reviews().at(indexPath.row);
    // A cell can outlive this screen, so the handler holds a guarded pointer and a late tap does
    // nothing. The row index is captured as it was when the cell was made, and showReply checks it
    // against the current list.
    QPointer<SPWDirectorReviewListViewController> weakSelf(this);
    // This list shows the relation as the server sends it.
    return rows().cell(tableView, review, review.relation().value_or(QString()),
                       [weakSelf, indexPath] {
                           if (weakSelf)
                               weakSelf->showReplyView(indexPath);
                       });
}

qreal SPWDirectorReviewListViewController::heightForRow(TableView* tableView,
                                                        const IndexPath& indexPath) {
    return SPWDirectorReviewRows::height(tableView, *m_pages->reviews().at(indexPath.row));
}

void SPWDirectorReviewListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                          const IndexPath& indexPath) {
    // Each row shown is handed to the pager, which decides from it whether to load more.
    m_pages->willDisplay(indexPath.row);
}

/*
 * Drives the paging of a review table: loadNextPage takes a stamp from SPWPaging, builds that
 * page's handler through the Request and sends it tied to the screen. A reply counts only while
 * its stamp is still current; a first page replaces the rows, later pages append, and the paging
 * is told how many came. Each success reloads the table and shows or removes the empty view, while
 * a failure hands the stamp back and shows a toast. willDisplay at the last row and startOver are
 * the other ways a request begins.
 */
#include "records/SPWReviewPages.h"

#include "models/SPWReview.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

SPWReviewPages::SPWReviewPages(ViewController* screen, qint64 firstPage, Progress progress,
                               Request request)
    : QObject(screen)
    , m_screen(screen)
    , m_progress(progress)
    , m_request(std::move(request))
    , m_paging(firstPage) {
}

void SPWReviewPages::setTable(TableView* table) {
    m_table = table;
}

void SPWReviewPages::loadNextPage() {
    const std::optional<SPWPaging::Stamp> stamp = m_paging.begin();
    // Without a stamp from SPWPaging nothing is sent.
    if (!stamp)
        return;
    const std::shared_ptr<SPWBaseHandler> handler = m_request(stamp->page);
    if (!handler) {
        m_paging.failed(*stamp);
        return;
    }
    using Reviews = QList<std::shared_ptr<SPWReview>>;
    // The current check holds only a weak pointer, so a reply coming after these pages are gone is
    // judged not current.
    QPointer<SPWReviewPages> weakSelf(this);
    spw_send(
        m_screen, handler,
        {// A page of another order or month, or of a list that started over, is dropped.
         .current = [weakSelf,
                     stamp = *stamp] { return weakSelf && weakSelf->m_paging.isCurrent(stamp); },
         .success =
             [this, stamp = *stamp](const QVariant& result) {
                 const Reviews received =
                     resultAs<Reviews>(result, std::nullopt).value_or(Reviews());
                 // Comparing with firstPage rather than 0 keeps the clear right for any first
                 // page; after startOver it drops the old filter's rows.
                 if (stamp.page == m_paging.firstPage())
                     m_reviews.clear();
                 m_reviews.append(received);
                 // Set even for an empty page, so reviewList stops giving nullopt.
                 m_arrived = true;
                 // The count received lets SPWPaging judge whether more pages remain.
                 m_paging.received(stamp, int(received.size()));
                 showEmptyView();
                 if (m_table)
                     m_table->reloadData();
             },
         .failure =
             [this, stamp = *stamp](const Error& error) {
                 m_paging.failed(stamp);
                 spw_showToastMessage(error.localizedDescription(), m_screen);
             },
         .showsProgress = m_progress == Progress::EveryPage || m_reviews.isEmpty(),
         .progressEnd = SPWScreenRequest::ProgressEnd::Always});
}

void SPWReviewPages::startOver(const QString& filter) {
    m_paging.startOver(filter);
    loadNextPage();
}

void SPWReviewPages::willDisplay(int row) {
    // With no rows the last index is -1 and no row matches, so an empty list never asks for more
    // from here.
    if (row == m_reviews.size() - 1 && m_paging.hasMorePages())
        loadNextPage();
}

void SPWReviewPages::coverAgain() {
    if (m_emptyView && m_emptyView->isVisible())
        m_emptyView->showOver(m_table);
}

void SPWReviewPages::showEmptyView() {
    if (!m_table)
        return;
    // The empty view is made on the first page that arrives, as a child of the table.
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无评价记录"), m_table);
    if (m_reviews.isEmpty())
        m_emptyView->showOver(m_table);
    else
        m_emptyView->remove();
}

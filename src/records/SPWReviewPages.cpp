#include "records/SPWReviewPages.h"

#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"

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
    if (!stamp)
        return;
    const std::shared_ptr<SPWBaseHandler> handler = m_request(stamp->page);
    if (!handler) {
        m_paging.failed(*stamp);
        return;
    }
    if (m_progress == Progress::EveryPage || m_reviews.isEmpty())
        spw_showProgress(m_screen);
    QPointer<SPWReviewPages> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, stamp = *stamp](const QVariant& result, const OptionalError& error) {
            // A page of another order or month, or of a list that started over, is dropped.
            if (!weakSelf || !weakSelf->m_screen || !weakSelf->m_paging.isCurrent(stamp))
                return;
            SPWReviewPages* self = weakSelf;
            spw_hideProgress(self->m_screen);
            if (error) {
                self->m_paging.failed(stamp);
                spw_showToastMessage(error->localizedDescription(), self->m_screen);
                return;
            }
            const auto received = resultAs<QList<std::shared_ptr<SPWReview>>>(result, error)
                                      .value_or(QList<std::shared_ptr<SPWReview>>());
            if (stamp.page == self->m_paging.firstPage())
                self->m_reviews.clear();
            self->m_reviews.append(received);
            self->m_arrived = true;
            self->m_paging.received(stamp, int(received.size()));
            self->showEmptyView();
            if (self->m_table)
                self->m_table->reloadData();
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWReviewPages::startOver(const QString& filter) {
    m_paging.startOver(filter);
    loadNextPage();
}

void SPWReviewPages::willDisplay(int row) {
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
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无评价记录"), m_table);
    if (m_reviews.isEmpty())
        m_emptyView->showOver(m_table);
    else
        m_emptyView->remove();
}

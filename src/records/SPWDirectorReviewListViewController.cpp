#include "records/SPWDirectorReviewListViewController.h"

#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWReviewListHandler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "records/SPWDirectorNoReplyReviewTableCell.h"
#include "records/SPWPostReplyViewController.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"

namespace {
const QString ReplyIdentifier = QStringLiteral("SPWDirectorReviewCellIdentifier");
const QString NoReplyIdentifier = QStringLiteral("SPWDirectorNoReplyCellIdentifier");
const QString DatePattern = QStringLiteral("yyyy.MM.dd HH:mm");
} // namespace

SPWDirectorReviewListViewController::SPWDirectorReviewListViewController(QObject* parent)
    : TableViewController(parent)
    , m_paging(0) {
    setTitle(QStringLiteral("家长评价"));
}

void SPWDirectorReviewListViewController::viewDidLoad() {
    TableView* table = tableView();
    table->setAllowsSelection(false);
    table->registerCell(ReplyIdentifier, [] { return new SPWDirectorReviewTableCell; });
    table->registerCell(NoReplyIdentifier, [] { return new SPWDirectorNoReplyReviewTableCell; });
    getReviewList();
}

void SPWDirectorReviewListViewController::getReviewList() {
    const std::optional<SPWPaging::Stamp> stamp = m_paging.begin();
    if (!stamp)
        return;
    auto handler = std::make_shared<SPWReviewListHandler>();
    handler->setupGetReviewsWithClassID(m_classID, int(stamp->page), SPWPaging::PageSize);
    spw_showProgress(this);
    QPointer<SPWDirectorReviewListViewController> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, stamp = *stamp](const QVariant& result, const OptionalError& error) {
            if (!weakSelf || !weakSelf->m_paging.isCurrent(stamp))
                return;
            SPWDirectorReviewListViewController* self = weakSelf;
            spw_hideProgress(self);
            if (error) {
                self->m_paging.failed(stamp);
                spw_showToastMessage(error->localizedDescription(), self);
                return;
            }
            const auto received = resultAs<QList<std::shared_ptr<SPWReview>>>(result, error)
                                      .value_or(QList<std::shared_ptr<SPWReview>>());
            self->m_reviewList.append(received);
            self->m_paging.received(stamp, int(received.size()));
            self->showEmptyView();
            self->tableView()->reloadData();
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWDirectorReviewListViewController::showEmptyView() {
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无评价记录"), view());
    if (m_reviewList.isEmpty())
        m_emptyView->showOver(view());
    else
        m_emptyView->remove();
}

void SPWDirectorReviewListViewController::showReplyView(const IndexPath& indexPath) {
    if (indexPath.row >= 0 && indexPath.row < m_reviewList.size())
        SPWPostReplyViewController::showReply(this, m_reviewList.at(indexPath.row));
}

int SPWDirectorReviewListViewController::numberOfRows(TableView*, int) {
    return int(m_reviewList.size());
}

TableViewCell* SPWDirectorReviewListViewController::cellForRow(TableView* tableView,
                                                               const IndexPath& indexPath) {
    const SPWReview& review = *m_reviewList.at(indexPath.row);
    auto* cell = qobject_cast<SPWDirectorReviewTableCell*>(
        tableView->dequeueReusableCell(review.hasReply() ? ReplyIdentifier : NoReplyIdentifier));
    if (!cell)
        return nullptr;
    // This list shows the relation as the server sends it.
    cell->configure(review, review.relation().value_or(QString()), DatePattern);
    if (auto* noReply = qobject_cast<SPWDirectorNoReplyReviewTableCell*>(cell)) {
        QPointer<SPWDirectorReviewListViewController> weakSelf(this);
        noReply->setTapReplyHandler([weakSelf, indexPath] {
            if (weakSelf)
                weakSelf->showReplyView(indexPath);
        });
    }
    return cell;
}

qreal SPWDirectorReviewListViewController::heightForRow(TableView* tableView,
                                                        const IndexPath& indexPath) {
    const SPWReview& review = *m_reviewList.at(indexPath.row);
    return SPWDirectorReviewTableCell::heightFor(review, review.hasReply(), tableView->width());
}

void SPWDirectorReviewListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                          const IndexPath& indexPath) {
    if (indexPath.row == m_reviewList.size() - 1 && m_paging.hasMorePages())
        getReviewList();
}

#include "records/SPWReviewListViewController.h"

#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWReviewListHandler.h"
#include "models/handlers/SPWReviewsOfParentHandler.h"
#include "platform/ui/TableView.h"
#include "records/SPWReviewTableCell.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"

namespace {
const QString ReplyIdentifier = QStringLiteral("SPWReviewTableCellIdentifier");
const QString NoReplyIdentifier = QStringLiteral("SPWReviewNoReplyTableCellIdentifier");
} // namespace

SPWReviewListViewController::SPWReviewListViewController(QObject* parent)
    : TableViewController(parent)
    , m_paging(0) {
    setTitle(QStringLiteral("评价记录"));
}

void SPWReviewListViewController::viewDidLoad() {
    TableView* table = tableView();
    table->setAllowsSelection(false);
    table->registerCell(ReplyIdentifier, [] { return new SPWReviewTableCell; });
    table->registerCell(NoReplyIdentifier, [] { return new SPWReviewNoReplyCell; });
    getReviewList();
}

std::shared_ptr<SPWBaseHandler> SPWReviewListViewController::reviewListHandler(qint64 page) {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    const QString identity = user ? user->identity().value_or(QString()) : QString();
    if (identity == QLatin1String("1")) {
        auto handler = std::make_shared<SPWReviewListHandler>();
        handler->setupGetReviewsWithClassID(user->classID(), int(page), SPWPaging::PageSize);
        return handler;
    }
    if (identity == QLatin1String("2")) {
        auto handler = std::make_shared<SPWReviewsOfParentHandler>();
        handler->setupReviewsOfParent(user->uid(), int(page), SPWPaging::PageSize);
        return handler;
    }
    return nullptr;
}

void SPWReviewListViewController::getReviewList() {
    const std::optional<SPWPaging::Stamp> stamp = m_paging.begin();
    if (!stamp)
        return;
    std::shared_ptr<SPWBaseHandler> handler = reviewListHandler(stamp->page);
    if (!handler) {
        m_paging.failed(*stamp);
        return;
    }
    if (!m_reviewList || m_reviewList->isEmpty())
        spw_showProgress(this);
    QPointer<SPWReviewListViewController> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, stamp = *stamp](const QVariant& result, const OptionalError& error) {
            if (!weakSelf || !weakSelf->m_paging.isCurrent(stamp))
                return;
            SPWReviewListViewController* self = weakSelf;
            spw_hideProgress(self);
            if (error) {
                self->m_paging.failed(stamp);
                spw_showToastMessage(error->localizedDescription(), self);
                return;
            }
            const auto received = resultAs<QList<std::shared_ptr<SPWReview>>>(result, error)
                                      .value_or(QList<std::shared_ptr<SPWReview>>());
            if (!self->m_reviewList)
                self->m_reviewList.emplace();
            self->m_reviewList->append(received);
            self->m_paging.received(stamp, int(received.size()));
            self->showEmptyView();
            self->tableView()->reloadData();
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWReviewListViewController::showEmptyView() {
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无评价记录"), view());
    if (m_reviewList && m_reviewList->isEmpty())
        m_emptyView->showOver(view());
    else
        m_emptyView->remove();
}

bool SPWReviewListViewController::hasReplyForIndexPath(const IndexPath& indexPath) const {
    if (!m_reviewList || indexPath.row < 0 || indexPath.row >= m_reviewList->size())
        return false;
    return m_reviewList->at(indexPath.row)->hasReply();
}

int SPWReviewListViewController::numberOfRows(TableView*, int) {
    return m_reviewList ? int(m_reviewList->size()) : 0;
}

TableViewCell* SPWReviewListViewController::cellForRow(TableView* tableView,
                                                       const IndexPath& indexPath) {
    auto* cell = qobject_cast<SPWReviewNoReplyCell*>(tableView->dequeueReusableCell(
        hasReplyForIndexPath(indexPath) ? ReplyIdentifier : NoReplyIdentifier));
    if (!cell)
        return nullptr;
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    cell->configure(*m_reviewList->at(indexPath.row),
                    user ? user->name().value_or(QString()) : QString(),
                    user && user->headIcon() ? user->headIcon()->toString() : QString());
    return cell;
}

qreal SPWReviewListViewController::heightForRow(TableView* tableView, const IndexPath& indexPath) {
    return SPWReviewNoReplyCell::heightFor(*m_reviewList->at(indexPath.row),
                                           hasReplyForIndexPath(indexPath), tableView->width());
}

void SPWReviewListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                  const IndexPath& indexPath) {
    if (m_reviewList && indexPath.row == m_reviewList->size() - 1 && m_paging.hasMorePages())
        getReviewList();
}

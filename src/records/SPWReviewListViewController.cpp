/*
 * Fills the review table from an SPWReviewPages that asks reviewListHandler for each page,
 * starting at page 0 and showing progress only while the list is empty. Each row picks its cell
 * class by whether its review has a reply, and heightForRow makes the same choice, so a row's
 * height and its cell agree. willDisplayCell hands every row to the pages, which ask for the next
 * page when the last row shows. The table must be given to the pages in viewDidLoad before the
 * first load, or the first reply neither reloads rows nor shows the empty view.
 */
#include "records/SPWReviewListViewController.h"

#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWReviewListHandler.h"
#include "models/handlers/SPWReviewsOfParentHandler.h"
#include "platform/ui/TableView.h"
#include "records/SPWReviewTableCell.h"

namespace {
// The same strings the two cell constructors give as their reuse identifiers.
constexpr QLatin1StringView ReplyIdentifier{"SPWReviewTableCellIdentifier"};
constexpr QLatin1StringView NoReplyIdentifier{"SPWReviewNoReplyTableCellIdentifier"};
} // namespace

SPWReviewListViewController::SPWReviewListViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("评价记录"));
    // The static handler factory is the Request, so each page is built from whoever is logged in
    // at the moment it is asked for.
    m_pages = new SPWReviewPages(this, 0, SPWReviewPages::Progress::WhileEmpty, &reviewListHandler);
}

std::optional<QList<std::shared_ptr<SPWReview>>> SPWReviewListViewController::reviewList() const {
    // Keeps apart no page yet (nullopt) and a page that came back empty.
    if (!m_pages->hasArrived())
        return std::nullopt;
    return m_pages->reviews();
}

void SPWReviewListViewController::viewDidLoad() {
    TableView* table = tableView();
    table->setAllowsSelection(false);
    table->registerCell(ReplyIdentifier, [] { return new SPWReviewTableCell; });
    table->registerCell(NoReplyIdentifier, [] { return new SPWReviewNoReplyCell; });
    // setTable comes before getReviewList: the success handler reloads rows and places the empty
    // view only when a table is set.
    m_pages->setTable(table);
    getReviewList();
}

std::shared_ptr<SPWBaseHandler> SPWReviewListViewController::reviewListHandler(qint64 page) {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // A missing user or identity becomes an empty string, which matches neither branch below and
    // ends in nullptr.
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
    // With nullptr the pages mark the page failed and send nothing, so the list stays empty and
    // reviewList keeps giving nullopt.
    return nullptr;
}

void SPWReviewListViewController::getReviewList() {
    m_pages->loadNextPage();
}

bool SPWReviewListViewController::hasReplyForIndexPath(const IndexPath& indexPath) const {
    const QList<std::shared_ptr<SPWReview>>& reviews = m_pages->reviews();
    // Rows out of range count as having no reply, so they get the no-reply cell and height.
    if (indexPath.row < 0 || indexPath.row >= reviews.size())
        return false;
    return reviews.at(indexPath.row)->hasReply();
}

int SPWReviewListViewController::numberOfRows(TableView*, int) {
    return int(m_pages->reviews().size());
}

TableViewCell* SPWReviewListViewController::cellForRow(TableView* tableView,
                                                       const IndexPath& indexPath) {
    // Both registered classes are SPWReviewNoReplyCell or derive from it, so one cast serves both;
    // a cell of any other class gives nullptr.
    auto* cell = qobject_cast<SPWReviewNoReplyCell*>(tableView->dequeueReusableCell(
        hasReplyForIndexPath(indexPath) ? ReplyIdentifier : NoReplyIdentifier));
    if (!cell)
        return nullptr;
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // The name and avatar passed are the logged-in viewer's, not taken from the review; the head
    // icon's toString is the avatar's source.
    cell->configure(*m_pages->reviews().at(indexPath.row),
                    user ? user->name().value_or(QString()) : QString(),
                    user && user->headIcon() ? user->headIcon()->toString() : QString());
    return cell;
}

qreal SPWReviewListViewController::heightForRow(TableView* tableView, const IndexPath& indexPath) {
    // The height comes from the same static layout the cell runs, with the same reply flag, at the
    // table's width.
    return SPWReviewNoReplyCell::heightFor(*m_pages->reviews().at(indexPath.row),
                                           hasReplyForIndexPath(indexPath), tableView->width());
}

void SPWReviewListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                  const IndexPath& indexPath) {
    // Every row is passed on; the pages act only on the last loaded one.
    m_pages->willDisplay(indexPath.row);
}

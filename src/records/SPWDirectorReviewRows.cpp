/*
 * Picks and fills the cell for one review. A review with a reply gets the plain review cell, and
 * one without gets the cell with the reply button; each is dequeued under the names given at
 * construction. Height and opening the reply screen depend only on the review, so both are static.
 */
#include "records/SPWDirectorReviewRows.h"

#include "models/SPWReview.h"
#include "platform/ui/TableView.h"
#include "records/SPWDirectorNoReplyReviewTableCell.h"
#include "records/SPWPostReplyViewController.h"

SPWDirectorReviewRows::SPWDirectorReviewRows(QString replyIdentifier, QString noReplyIdentifier,
                                             QString datePattern)
    : m_replyIdentifier(std::move(replyIdentifier))
    , m_noReplyIdentifier(std::move(noReplyIdentifier))
    , m_datePattern(std::move(datePattern)) {
}

void SPWDirectorReviewRows::registerCells(TableView* table) const {
    table->registerCell(m_replyIdentifier, [] { return new SPWDirectorReviewTableCell; });
    table->registerCell(m_noReplyIdentifier, [] { return new SPWDirectorNoReplyReviewTableCell; });
}

TableViewCell* SPWDirectorReviewRows::cell(TableView* table, const SPWReview& review,
                                           const QString& relationship,
                                           std::function<void()> tapReply) const {
    // The reply state picks the name, so the cast fails only when the table hands back no cell or
    // a cell of another type; in that case null is returned.
    auto* cell = qobject_cast<SPWDirectorReviewTableCell*>(
        table->dequeueReusableCell(review.hasReply() ? m_replyIdentifier : m_noReplyIdentifier));
    if (!cell)
        return nullptr;
    cell->configure(review, relationship, m_datePattern);
    // Only the cell with the reply button takes the handler; for a review that already has a
    // reply, tapReply is dropped.
    if (auto* noReply = qobject_cast<SPWDirectorNoReplyReviewTableCell*>(cell))
        noReply->setTapReplyHandler(std::move(tapReply));
    return cell;
}

qreal SPWDirectorReviewRows::height(TableView* table, const SPWReview& review) {
    // Measured with the table's width, since no cell exists when heights are asked for.
    return SPWDirectorReviewTableCell::heightFor(review, review.hasReply(), table->width());
}

void SPWDirectorReviewRows::showReply(ViewController* screen,
                                      const QList<std::shared_ptr<SPWReview>>& reviews,
                                      const IndexPath& indexPath) {
    // A handler can keep an index after the list has changed: asking for row 5 of 3 reviews does
    // nothing.
    if (indexPath.row >= 0 && indexPath.row < reviews.size())
        SPWPostReplyViewController::showReply(screen, reviews.at(indexPath.row));
}

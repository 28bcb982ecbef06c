#pragma once

#include "platform/ui/IndexPath.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class SPWReview;
class TableView;
class TableViewCell;
class ViewController;

// The rows of the director's two review lists: a review with a reply gets the reply cell, one
// without gets the cell with the reply button, each list under its own cell names and with its
// own date pattern.
class SPWDirectorReviewRows {
public:
    SPWDirectorReviewRows(QString replyIdentifier, QString noReplyIdentifier, QString datePattern);

    void registerCells(TableView* table) const;
    // The review's cell with the relation as the list names it; the reply button does tapReply.
    TableViewCell* cell(TableView* table, const SPWReview& review, const QString& relationship,
                        std::function<void()> tapReply) const;
    static qreal height(TableView* table, const SPWReview& review);
    // Opens the reply to the review in this row, if the row is there.
    static void showReply(ViewController* screen, const QList<std::shared_ptr<SPWReview>>& reviews,
                          const IndexPath& indexPath);

private:
    QString m_replyIdentifier;
    QString m_noReplyIdentifier;
    QString m_datePattern;
};

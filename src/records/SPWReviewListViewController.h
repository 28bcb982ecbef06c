#pragma once

#include "common/SPWPaging.h"
#include "platform/ui/TableViewController.h"
#include "records/SPWReviewPages.h"

#include "platform/ui/Storyboard.h"
#include "widgets/SPWEmptyListView.h"

#include <memory>
#include <optional>

class SPWBaseHandler;
class SPWReview;

// The monthly reviews with the director's replies, a page at a time: a teacher reads the own
// class's, a parent the ones this parent wrote. Every row shows the viewer's own avatar and
// name. A director, or anyone else, gets no request and an empty list.
class SPWReviewListViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWReviewListViewController(QObject* parent = nullptr);

    // Nil until the first page arrives.
    std::optional<QList<std::shared_ptr<SPWReview>>> reviewList() const;
    const SPWPaging& paging() const { return m_pages->paging(); }
    SPWEmptyListView* emptyView() const { return m_pages->emptyView(); }

    // The request of the logged-in user's list for this page, or none for other identities.
    static std::shared_ptr<SPWBaseHandler> reviewListHandler(qint64 page);
    void getReviewList();
    bool hasReplyForIndexPath(const IndexPath& indexPath) const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    SPWReviewPages* m_pages = nullptr;
};

STORYBOARD_ROW(SPWReviewListViewController);

#pragma once

#include "common/SPWPaging.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/TableViewController.h"
#include "records/SPWReviewPages.h"

#include "widgets/SPWEmptyListView.h"

#include <memory>

class SPWReview;

// The reviews of one class for the director ("家长评价"), a page at a time. It loads once per
// visit: a reply made from it shows when the list is opened again. Only the reply button of a
// row without a reply does anything.
class SPWDirectorReviewListViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWDirectorReviewListViewController(QObject* parent = nullptr);

    OptionalString classID() const { return m_classID; }
    void setClassID(const OptionalString& classID) { m_classID = classID; }

    const QList<std::shared_ptr<SPWReview>>& reviewList() const { return m_pages->reviews(); }
    const SPWPaging& paging() const { return m_pages->paging(); }
    SPWEmptyListView* emptyView() const { return m_pages->emptyView(); }

    void getReviewList();
    void showReplyView(const IndexPath& indexPath);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    OptionalString m_classID;
    SPWReviewPages* m_pages = nullptr;
};

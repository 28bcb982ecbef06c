#pragma once

#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"

#include <memory>

class Label;
class SPWBlueButton;
class SPWReview;
class TextView;

// The director's reply to one review: who it goes to, the review's suggestion, the reply's text
// and the send button. A sent reply closes the screen; a failed one keeps the text.
class SPWPostReplyViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWPostReplyViewController(QObject* parent = nullptr);

    std::shared_ptr<SPWReview> review() const { return m_review; }
    void setReview(const std::shared_ptr<SPWReview>& review) { m_review = review; }

    // Opens the reply to `review` from `from` (storyboard "Leader"), as both review lists do.
    static void showReply(ViewController* from, const std::shared_ptr<SPWReview>& review);

    Label* toLabel() const { return m_toLabel; }
    Label* reviewContentLabel() const { return m_reviewContentLabel; }
    TextView* replyTextView() const { return m_replyTextView; }
    SPWBlueButton* commitButton() const { return m_commitButton; }

    void commitAction();
    void reply();
    // The height of the review's suggestion laid out at the screen's width less 20.
    qreal suggestionHeight() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateView();

    std::shared_ptr<SPWReview> m_review;
    QList<TableViewCell*> m_rows;
    Label* m_toLabel = nullptr;
    Label* m_reviewContentLabel = nullptr;
    TextView* m_replyTextView = nullptr;
    SPWBlueButton* m_commitButton = nullptr;
};

STORYBOARD_ROW(SPWPostReplyViewController);

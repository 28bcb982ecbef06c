#pragma once

#include "models/SPWReview.h"
#include "widgets/SPWPlaceholderViewController.h"

// The director's reply to a review.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWPostReplyViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWPostReplyViewController(QObject* parent = nullptr);

    std::shared_ptr<SPWReview> review() const { return m_review; }
    void setReview(const std::shared_ptr<SPWReview>& review) { m_review = review; }

private:
    std::shared_ptr<SPWReview> m_review;
};

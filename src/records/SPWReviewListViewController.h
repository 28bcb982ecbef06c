#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// A parent's reviews with the director's replies.
// Stands in until the screen itself is built.
class SPWReviewListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWReviewListViewController(QObject* parent = nullptr);
};

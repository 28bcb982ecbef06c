#pragma once

#include "records/SPWReviewNoReplyCell.h"

// A monthly review with the director's reply and its date.
class SPWReviewTableCell : public SPWReviewNoReplyCell {
    Q_OBJECT
public:
    explicit SPWReviewTableCell(QWidget* parent = nullptr);
};

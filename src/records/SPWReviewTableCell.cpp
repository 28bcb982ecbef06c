/*
 * The reply variant: the shared cell with its reply box laid out.
 */
#include "records/SPWReviewTableCell.h"

SPWReviewTableCell::SPWReviewTableCell(QWidget* parent)
    : SPWReviewNoReplyCell(true, QStringLiteral("SPWReviewTableCellIdentifier"), parent) {
}

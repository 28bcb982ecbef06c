#include "records/SPWRatingViewController.h"

SPWRatingViewController::SPWRatingViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("每月评价"), parent) {
}

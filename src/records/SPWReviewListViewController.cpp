#include "records/SPWReviewListViewController.h"

SPWReviewListViewController::SPWReviewListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("我的评价"), parent) {
}

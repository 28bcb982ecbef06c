#include "records/SPWPostReplyViewController.h"

SPWPostReplyViewController::SPWPostReplyViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("回复评价"), parent) {
}

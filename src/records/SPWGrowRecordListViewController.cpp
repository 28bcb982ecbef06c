#include "records/SPWGrowRecordListViewController.h"

SPWGrowRecordListViewController::SPWGrowRecordListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("成长记录"), parent) {
}

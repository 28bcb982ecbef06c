#include "records/SPWAddGrowRecordViewController.h"

SPWAddGrowRecordViewController::SPWAddGrowRecordViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("发布成长记录"), parent) {
}

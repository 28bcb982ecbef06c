#include "records/SPWLiveRecordListViewController.h"

SPWLiveRecordListViewController::SPWLiveRecordListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("生活记录"), parent) {
}

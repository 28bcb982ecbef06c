#include "records/SPWAddLiveRecordViewController.h"

SPWAddLiveRecordViewController::SPWAddLiveRecordViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("记录"), parent) {
}

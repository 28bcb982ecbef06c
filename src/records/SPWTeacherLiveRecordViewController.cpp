#include "records/SPWTeacherLiveRecordViewController.h"

SPWTeacherLiveRecordViewController::SPWTeacherLiveRecordViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("生活记录"), parent) {
}

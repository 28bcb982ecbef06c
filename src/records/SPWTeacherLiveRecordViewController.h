#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The teacher's life-record entry.
// Stands in until the screen itself is built.
class SPWTeacherLiveRecordViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWTeacherLiveRecordViewController(QObject* parent = nullptr);
};

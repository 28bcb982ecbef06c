#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The life-record list.
// Stands in until the screen itself is built.
class SPWLiveRecordListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLiveRecordListViewController(QObject* parent = nullptr);
};

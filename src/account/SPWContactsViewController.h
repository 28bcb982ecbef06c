#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The school's contacts.
// Stands in until the screen itself is built.
class SPWContactsViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWContactsViewController(QObject* parent = nullptr);
};

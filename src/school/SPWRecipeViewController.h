#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The cookbook of a chosen day.
// Stands in until the screen itself is built.
class SPWRecipeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWRecipeViewController(QObject* parent = nullptr);
};

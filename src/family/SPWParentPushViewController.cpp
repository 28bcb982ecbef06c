#include "family/SPWParentPushViewController.h"

SPWParentPushViewController::SPWParentPushViewController(QObject* parent)
    : SPWPushViewController(parent) {
}

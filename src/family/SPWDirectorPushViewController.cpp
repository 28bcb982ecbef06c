#include "family/SPWDirectorPushViewController.h"

SPWDirectorPushViewController::SPWDirectorPushViewController(QObject* parent)
    : SPWPushViewController(parent) {
}

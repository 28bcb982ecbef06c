#include "family/SPWTeacherPushViewController.h"

SPWTeacherPushViewController::SPWTeacherPushViewController(QObject* parent)
    : SPWPushViewController(parent) {
}

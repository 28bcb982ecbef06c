#include "school/SPWEditClassViewController.h"

SPWEditClassViewController::SPWEditClassViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("班级管理"), parent) {
}

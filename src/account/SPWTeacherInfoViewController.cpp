#include "account/SPWTeacherInfoViewController.h"

SPWTeacherInfoViewController::SPWTeacherInfoViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("老师信息"), parent) {
}

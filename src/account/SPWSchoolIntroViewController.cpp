#include "account/SPWSchoolIntroViewController.h"

SPWSchoolIntroViewController::SPWSchoolIntroViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("幼儿园介绍"), parent) {
}

#include "account/SPWEditSchoolViewController.h"

SPWEditSchoolViewController::SPWEditSchoolViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("我的幼儿园"), parent) {
}

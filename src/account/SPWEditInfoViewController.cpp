#include "account/SPWEditInfoViewController.h"

SPWEditInfoViewController::SPWEditInfoViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("个人信息"), parent) {
}

#include "account/SPWSettingsViewController.h"

SPWSettingsViewController::SPWSettingsViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("设置"), parent) {
}

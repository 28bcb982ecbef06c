#include "account/SPWWelcomeViewController.h"

SPWWelcomeViewController::SPWWelcomeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("欢迎"), parent) {
}

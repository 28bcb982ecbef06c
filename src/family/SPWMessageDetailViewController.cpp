/*
 * Passes the screen's title to the placeholder base and sets up nothing else.
 */
#include "family/SPWMessageDetailViewController.h"

SPWMessageDetailViewController::SPWMessageDetailViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("消息详情"), parent) {
}

#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QJsonObject>

// The invitation code display.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWInviteCodeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    explicit SPWInviteCodeViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

    bool showCloseButton() const { return m_showCloseButton; }
    void setShowCloseButton(bool showCloseButton) { m_showCloseButton = showCloseButton; }

private:
    QJsonObject m_childInfo;
    bool m_showCloseButton = false;
};

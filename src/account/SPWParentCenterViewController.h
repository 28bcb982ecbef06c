#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QJsonObject>

// The parent's centre.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWParentCenterViewController : public SPWPlaceholderViewController {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    explicit SPWParentCenterViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

    bool childAuditState() const { return m_childAuditState; }
    void setChildAuditState(bool childAuditState) { m_childAuditState = childAuditState; }

private:
    QJsonObject m_childInfo;
    bool m_childAuditState = false;
};

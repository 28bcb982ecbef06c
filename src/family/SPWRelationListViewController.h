#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QJsonObject>

// The family members of one child.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWRelationListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    explicit SPWRelationListViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

private:
    QJsonObject m_childInfo;
};

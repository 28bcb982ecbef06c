#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QJsonObject>

// The growth-record list.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWGrowRecordListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    explicit SPWGrowRecordListViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

private:
    QJsonObject m_childInfo;
};

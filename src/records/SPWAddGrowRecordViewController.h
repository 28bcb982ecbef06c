#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QPointer>

// The growth-record composer; tells its delegate when a post was sent.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWAddGrowRecordViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWAddGrowRecordViewController(QObject* parent = nullptr);

    QPointer<QObject> propDelegate() const { return m_propDelegate; }
    void setPropDelegate(const QPointer<QObject>& propDelegate) { m_propDelegate = propDelegate; }

    QStringList selectedChildIds() const { return m_selectedChildIds; }
    void setSelectedChildIds(const QStringList& selectedChildIds) {
        m_selectedChildIds = selectedChildIds;
    }

private:
    QPointer<QObject> m_propDelegate;
    QStringList m_selectedChildIds;
};

#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QJsonObject>

// One family member.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWRelationDetailViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWRelationDetailViewController(QObject* parent = nullptr);

    QJsonObject relationInfo() const { return m_relationInfo; }
    void setRelationInfo(const QJsonObject& relationInfo) { m_relationInfo = relationInfo; }

    bool isFirstRelation() const { return m_isFirstRelation; }
    void setIsFirstRelation(bool isFirstRelation) { m_isFirstRelation = isFirstRelation; }

private:
    QJsonObject m_relationInfo;
    bool m_isFirstRelation = false;
};

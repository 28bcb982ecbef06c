#pragma once

#include "widgets/SPWPlaceholderViewController.h"
#include <QJsonObject>

// One broadcast.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWMessageDetailViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWMessageDetailViewController(QObject* parent = nullptr);

    QJsonObject message() const { return m_message; }
    void setMessage(const QJsonObject& message) { m_message = message; }

private:
    QJsonObject m_message;
};

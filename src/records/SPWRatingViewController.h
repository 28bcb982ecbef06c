#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// The monthly rating.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWRatingViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWRatingViewController(QObject* parent = nullptr);

    OptionalString childStatus() const { return m_childStatus; }
    void setChildStatus(const OptionalString& childStatus) { m_childStatus = childStatus; }

private:
    OptionalString m_childStatus;
};

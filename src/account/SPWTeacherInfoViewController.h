#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// Teacher detail and approval.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWTeacherInfoViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWTeacherInfoViewController(QObject* parent = nullptr);

    OptionalString teacherId() const { return m_teacherId; }
    void setTeacherId(const OptionalString& teacherId) { m_teacherId = teacherId; }

    bool propIsAudio() const { return m_propIsAudio; }
    void setPropIsAudio(bool propIsAudio) { m_propIsAudio = propIsAudio; }

private:
    OptionalString m_teacherId;
    bool m_propIsAudio = false;
};

#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// Class management; a step of the onboarding chain when propChangeIdentify is set.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWEditClassViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWEditClassViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    int editMode() const { return m_editMode; }
    void setEditMode(int editMode) { m_editMode = editMode; }

private:
    bool m_propChangeIdentify = false;
    int m_editMode = 0;
};

#pragma once

#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWFormTableViewController.h"

#include <QPointer>

// The base of the onboarding chain's setup forms (the personal information and the invitation
// codes): the opener's flag that the user is switching identity, the change-identity panel the
// chain shows, and a keyboard that a tap on the page or the return key puts away.
class SPWSetupFormViewController : public SPWFormTableViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }
    QWidget* ChangeIdentifyView() const { return m_changeIdentifyView; }

    // TextFieldDelegate: editing arms the tap that ends it; the return key ends it.
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    explicit SPWSetupFormViewController(QObject* parent = nullptr);

    // In the onboarding chain the screen leads home by its left bar item and shows the
    // change-identity panel (the footer must be built). Answers whether it is in the chain.
    virtual bool showChainControls();
    bool isInChain() const { return m_inChain; }
    // Before a request or a picker: the keyboard goes away and the page's tap with it.
    void stopEditing();

    QPointer<QWidget> m_changeIdentifyView;

private:
    bool m_propChangeIdentify = false;
    bool m_inChain = false;
};

/*
 * Keeps a setup form's keyboard and the onboarding controls in step: starting an edit arms a tap
 * on the page, and the return key or stopEditing puts the keyboard away and drops that tap again.
 */
#include "account/SPWSetupFormViewController.h"

#include "account/SPWOnboardingChain.h"
#include "platform/ui/TextField.h"
#include "widgets/TapGesture.h"

SPWSetupFormViewController::SPWSetupFormViewController(QObject* parent)
    : SPWFormTableViewController(parent) {
}

void SPWSetupFormViewController::didBeginEditing(TextField*) {
    addTapGesture(this);
}

bool SPWSetupFormViewController::shouldReturn(TextField* field) {
    field->resign();
    removeTapGesture(this);
    // Answers false, so the field does nothing more with the return key than end editing.
    return false;
}

bool SPWSetupFormViewController::showChainControls() {
    // The answer is kept so that isInChain can report it later.
    m_inChain = SPWOnboardingChain::isInChain(m_propChangeIdentify);
    if (m_inChain) {
        SPWOnboardingChain::showBackToMainViewButton(this);
        m_changeIdentifyView->show();
    }
    return m_inChain;
}

void SPWSetupFormViewController::stopEditing() {
    TextField::endEditing(view());
    removeTapGesture(this);
}

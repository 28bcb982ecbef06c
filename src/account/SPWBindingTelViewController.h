#pragma once

#include "account/SPWBingdingTelView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// Binding a new phone number to the account, in two steps on one form: the current number is
// proved with a code texted to it, then the new number with a code texted to that one. Made in
// code by the settings screen and pushed.
class SPWBindingTelViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWBindingTelViewController(QObject* parent = nullptr);

    SPWBingdingTelView* bingdingTelView() const { return m_pBingdingTelView; }

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<SPWBingdingTelView> m_pBingdingTelView;
};

#pragma once

#include "platform/ui/ViewController.h"

// The base of the screens whose own work is still to come: a titled, quiet page saying so, on
// which the screen's openers can already set what they hand over. Each of those screens keeps
// its final class name and storyboard identifier, so openers need no change when it is built.
class SPWPlaceholderViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWPlaceholderViewController(const QString& title, QObject* parent = nullptr);

    static QString notice();

protected:
    QWidget* createView() override;
};

#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class Label;

// The base of the screens whose own work is still to come: a titled, quiet page saying so, on
// which the screen's openers can already set what they hand over. Each of those screens keeps
// its final class name and storyboard identifier, so openers need no change when it is built.
class SPWPlaceholderViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWPlaceholderViewController(const QString& title, QObject* parent = nullptr);

    static QString notice();

    // The line under the notice (the homes show who is logged in).
    QString detail() const { return m_detail; }
    void setDetail(const QString& detail);

protected:
    QWidget* createView() override;
    // Shows the logged-in user as the detail: name and role, school and class.
    void showLoggedInUser();

private:
    QString m_detail;
    QPointer<Label> m_detailLabel;
};

#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

class Button;

// The three identities, director, teacher and parent, one row each (the row is the identity
// code). Registration mode opens the registration for the chosen identity; switch mode, for a
// logged-in user, asks the server to switch and opens the first setup screen of the new one.
class SPWSelectIdentityViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWSelectIdentityViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    // A touch on a row.
    void didSelectRow(int row);
    // The row buttons, top to bottom.
    QList<Button*> rows() const;

    void StartChangeIdentify(int identity);
    void PushToTargetViewControllerWithIdentify(int identity);

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    QWidget* createView() override;

private:
    bool m_propChangeIdentify = false;
    QList<QPointer<Button>> m_rows;
};

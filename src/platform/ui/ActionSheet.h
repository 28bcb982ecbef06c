#pragma once

#include "platform/ui/PopupPanel.h"

// A sheet of choices rising from the bottom. Indices follow the order on screen: the
// destructive button first when there is one, then the other buttons, the cancel button last.
// A tap on the dimmed area counts as the cancel button.
class ActionSheet : public PopupPanel {
    Q_OBJECT
public:
    ActionSheet(const QString& title, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles,
                QWidget* parent = nullptr);

    int destructiveButtonIndex() const { return m_destructiveIndex; }

    // A sheet dims the whole window it is opened in, navigation bar included, whichever view of
    // the screen it is shown from, so nothing beneath takes a touch while it is up.
    void show(QWidget* host = nullptr);

protected:
    void buildPanel() override;
    void layoutPanel() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_destructiveIndex = -1;
    QWidget* m_choices = nullptr;
    QWidget* m_cancel = nullptr;
};

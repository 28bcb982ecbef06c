#pragma once

#include "platform/ui/PopupPanel.h"

// A centred alert with a title, a message and buttons. Indices: the cancel button is 0 when
// there is one, the other buttons follow in the order given.
class AlertView : public PopupPanel {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, const QString& cancelButtonTitle,
              const QStringList& otherButtonTitles = {}, QWidget* parent = nullptr);

protected:
    void buildPanel() override;
    void layoutPanel() override;

private:
    QWidget* m_box = nullptr;
};

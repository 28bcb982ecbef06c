#pragma once

#include "platform/ui/Button.h"

// The homes' button to the broadcasts, with a red dot while there is something new. A launch
// from a notification counts as something new.
class SPWBroadcastButton : public Button {
    Q_OBJECT
public:
    explicit SPWBroadcastButton(QWidget* parent = nullptr);

    // Reads the app delegate's "enterByClickNotification" flag and shows the dot when it is set.
    void configure();

    bool showsNewMark() const { return m_showsNewMark; }
    void setShowsNewMark(bool shows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showsNewMark = false;
};

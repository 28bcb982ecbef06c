#pragma once

#include "platform/ui/WeakDelegate.h"
#include "widgets/SPWChooseMonthViewDelegate.h"
#include "widgets/SPWYearMonthPanel.h"

// Picks a month that has ended: from January 2010 up to the month before the one of creation.
// It starts on that month, so in January it starts on December of the year before (the current
// year then offers no month and is not offered).
class SPWChooseMonthView : public SPWYearMonthPanel {
    Q_OBJECT
public:
    explicit SPWChooseMonthView(const QRectF& frame, QWidget* parent = nullptr);

    SPWChooseMonthViewDelegate* propDelegate() const { return m_propDelegate.get(); }
    void setPropDelegate(SPWChooseMonthViewDelegate* delegate) { m_propDelegate.set(delegate); }

    // Button actions.
    void CloseDate();
    void RecordDate();

private:
    void CreatePickerView();

    WeakDelegate<SPWChooseMonthViewDelegate> m_propDelegate;
};

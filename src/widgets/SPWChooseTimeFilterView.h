#pragma once

#include "platform/ui/WeakDelegate.h"
#include "widgets/SPWChooseTimeFilterViewDelegate.h"
#include "widgets/SPWYearMonthPanel.h"

class Button;

// Filters a list by month: thirty years back up to the month of creation, on which it starts,
// or "显示全部" for no filter.
class SPWChooseTimeFilterView : public SPWYearMonthPanel {
    Q_OBJECT
public:
    explicit SPWChooseTimeFilterView(const QRectF& frame, QWidget* parent = nullptr);

    SPWChooseTimeFilterViewDelegate* propDelegate() const { return m_propDelegate.get(); }
    void setPropDelegate(SPWChooseTimeFilterViewDelegate* delegate) {
        m_propDelegate.set(delegate);
    }

    Button* showAllButton() const { return m_showAllButton; }

    // Button actions.
    void CloseDate();
    void RecordDate();
    void ShowAllRecord();

private:
    void CreatePickerView();

    WeakDelegate<SPWChooseTimeFilterViewDelegate> m_propDelegate;
    Button* m_showAllButton = nullptr;
};

#pragma once

#include "platform/ui/BottomSheet.h"

#include <QList>
#include <functional>

class PickerView;

// A bottom sheet holding a picker of the caller's own: a title bar (cancel, title, done) over a
// PickerView whose data source and delegate the caller sets. Shown over the window of the view
// it was opened from; show() never blocks. Done and cancel (the button, a tap on the dimmed
// area, Escape) each run their handler once the sheet is closed; the sheet then deletes itself,
// the picker with it.
class PickerSheet : public BottomSheet {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit PickerSheet(const QString& title, QWidget* origin = nullptr);

    PickerView* pickerView() const { return m_picker; }

    void setDoneHandler(Handler handler) { m_doneHandler = std::move(handler); }
    void setCancelHandler(Handler handler) { m_cancelHandler = std::move(handler); }

    // Test hooks: the sheets showing, oldest first; the newest one confirms or cancels (false
    // when none is up).
    static QList<PickerSheet*> visibleSheets();
    static bool confirmNewest();
    static bool cancelNewest();
    // Closes every sheet without calling back (test clean-up).
    static void dismissAll();

    static constexpr int WheelHeight = 216;

protected:
    void closed(bool confirmed) override;
    void aboutToShow() override;
    void layoutBody(const QRect& body) override;

private:
    PickerView* m_picker = nullptr;
    Handler m_doneHandler;
    Handler m_cancelHandler;
};

/*
 * Fits a PickerView into a bottom sheet's body with padding above and below, and reloads it each
 * time the sheet is about to show. It maps the sheet's closing to the done or cancel handler. The
 * static hooks pass through to BottomSheet's helpers for this type.
 */
#include "platform/ui/PickerSheet.h"

#include "platform/ui/PickerView.h"

namespace {
constexpr int WheelPadding = 8;
} // namespace

PickerSheet::PickerSheet(const QString& title, QWidget* origin)
    : BottomSheet(title, 2 * WheelPadding + WheelHeight, origin) {
    setObjectName(QStringLiteral("pickerSheet"));
    m_picker = new PickerView(this);
    m_picker->setObjectName(QStringLiteral("sheetPicker"));
    m_picker->setShowsSelectionIndicator(true);
}

void PickerSheet::aboutToShow() {
    m_picker->reloadAllComponents();
}

void PickerSheet::layoutBody(const QRect& body) {
    m_picker->setGeometry(body.adjusted(0, WheelPadding, 0, -WheelPadding));
}

void PickerSheet::closed(bool confirmed) {
    // Chooses the handler by how the sheet closed, so only one of the two runs.
    const Handler handler = confirmed ? m_doneHandler : m_cancelHandler;
    if (handler)
        handler();
}

QList<PickerSheet*> PickerSheet::visibleSheets() {
    return showingOf<PickerSheet>();
}

bool PickerSheet::confirmNewest() {
    const QList<PickerSheet*> sheets = visibleSheets();
    return !sheets.isEmpty() && sheets.last()->done();
}

bool PickerSheet::cancelNewest() {
    return cancelNewestOf<PickerSheet>();
}

void PickerSheet::dismissAll() {
    dismissAllOf<PickerSheet>();
}

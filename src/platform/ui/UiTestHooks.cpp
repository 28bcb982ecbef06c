/*
 * Reads and drives the popups and pickers that PopupPanel and PickerView list as visible, turning
 * them into plain structs for tests. Each action targets the last entry of those lists, the newest
 * on screen.
 */
#include "platform/ui/UiTestHooks.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopupPanel.h"
#include "platform/ui/StringPickerSheet.h"

QList<UiTestHooks::Popup> UiTestHooks::visiblePopups() {
    QList<Popup> result;
    for (PopupPanel* panel : PopupPanel::visiblePanels()) {
        // Any panel that is not an ActionSheet is reported as an Alert.
        const Popup::Kind kind =
            qobject_cast<ActionSheet*>(panel) ? Popup::Kind::ActionSheet : Popup::Kind::Alert;
        result.append(Popup{kind, panel->title(), panel->message(), panel->buttonTitles()});
    }
    return result;
}

bool UiTestHooks::tapPopupButton(int index) {
    const QList<PopupPanel*> panels = PopupPanel::visiblePanels();
    // The empty check keeps last() off an empty list. The panel's own tapButton decides whether
    // the index exists.
    return !panels.isEmpty() && panels.last()->tapButton(index);
}

bool UiTestHooks::tapPopupButton(const QString& title) {
    const QList<PopupPanel*> panels = PopupPanel::visiblePanels();
    return !panels.isEmpty() && panels.last()->tapButton(title);
}

void UiTestHooks::dismissAllPopups() {
    for (PopupPanel* panel : PopupPanel::visiblePanels())
        panel->dismiss();
    StringPickerSheet::dismissAll();
    PickerSheet::dismissAll();
}

QList<UiTestHooks::Picker> UiTestHooks::visiblePickers() {
    QList<Picker> result;
    for (PickerView* view : PickerView::visiblePickers()) {
        Picker picker;
        // columns and selectedRows grow together, one entry per component, so index i of each
        // describes the same wheel.
        for (int component = 0; component < view->numberOfComponents(); ++component) {
            QStringList titles;
            for (int row = 0; row < view->numberOfRows(component); ++row)
                titles.append(view->titleForRow(row, component));
            picker.columns.append(titles);
            picker.selectedRows.append(view->selectedRow(component));
        }
        result.append(picker);
    }
    return result;
}

bool UiTestHooks::pickRow(int component, int row) {
    const QList<PickerView*> pickers = PickerView::visiblePickers();
    // The picker takes the row before the component, the reverse of this hook's argument order.
    return !pickers.isEmpty() && pickers.last()->pickRow(row, component);
}

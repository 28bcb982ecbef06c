#pragma once

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/WeakDelegate.h"

#include <QList>
#include <QWidget>

// Spinning wheels side by side, one per component. The row counts are asked of the data source
// only on a reload, and the selection of every wheel always names a row that exists: a reload
// that shortens a wheel moves its selection to the new last row (-1 only while a wheel is
// empty). The delegate hears didSelectRow only when the user brings a wheel to rest (mouse drag,
// wheel, or pickRow() standing in for the finger), never for a selection made in code.
class PickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal DefaultRowHeight = 40.0;

    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    void setDataSource(PickerViewDataSource* dataSource);
    void setDelegate(PickerViewDelegate* delegate);

    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool shows);

    // As of the last reload.
    int numberOfComponents() const { return int(m_rowCounts.size()); }
    int numberOfRows(int component) const { return m_rowCounts.value(component, 0); }
    QString titleForRow(int row, int component) const;
    qreal rowHeight(int component) const;
    qreal widthForComponent(int component) const;

    void reloadAllComponents();
    void reloadComponent(int component);

    int selectedRow(int component) const { return m_selected.value(component, -1); }
    // Clamped to the rows that exist; no delegate call.
    void selectRow(int row, int component, bool animated = false);

    // What the user's finger does: brings the wheel to rest on the row (clamped) and tells the
    // delegate. False when the component has no rows.
    bool pickRow(int row, int component);

    // Pickers on screen (nothing between them and their window hidden), oldest first.
    static QList<PickerView*> visiblePickers();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void clampSelection(int component);
    int componentAt(qreal x) const;
    qreal componentLeft(int component) const;

    WeakDelegate<PickerViewDataSource> m_dataSource;
    WeakDelegate<PickerViewDelegate> m_delegate;
    QList<int> m_rowCounts;
    QList<int> m_selected;
    bool m_showsSelectionIndicator = false;
    // Finger tracking.
    int m_dragComponent = -1;
    qreal m_dragStartY = 0;
    qreal m_dragDelta = 0;
};

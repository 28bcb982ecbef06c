#pragma once

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class Button;
class Label;
class PickerView;

// What the date, month and time-filter panels share: a dimmed cover over its whole frame, a white
// panel waiting just below the bottom edge that slides up by its own height when shown, wheels
// and text buttons on it. The panel never closes itself after a button: its owner decides.
// A tap on the dimmed area closes it without telling anyone. Main thread only; showing never
// blocks.
class SPWPickerPanel : public QWidget, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr double SlideSeconds = 0.3;
    static constexpr int FirstYear = 2010;

    ~SPWPickerPanel() override;

    void ShowPickerView();
    void ClosePickerView();
    // Shown and not closing.
    bool isOpen() const { return m_open; }

    PickerView* pickerView() const { return m_pPickView; }
    QWidget* backView() const { return m_pBackView; }
    Button* closeButton() const { return m_closeButton; }
    Button* confirmButton() const { return m_confirmButton; }

    // Panels on screen, oldest first.
    static QList<SPWPickerPanel*> visiblePanels();

    // "05" below 10, "12" from 10 on.
    static QString rowText(int number);
    // Seconds since 1970 of local midnight (the app's time zone) on that day.
    static qint64 localMidnight(int year, int month, int day);

protected:
    SPWPickerPanel(const QRectF& frame, qreal panelHeight, QWidget* parent);

    // Black title, system font 14, clear background.
    Button* makeTextButton(const QString& title, const QSizeF& size, const QPointF& centre);
    // A grey unit label ("年", "月", "日") on the wheels.
    Label* makeUnitLabel(const QString& text, const QRectF& frame);
    void setCloseButton(Button* button) { m_closeButton = button; }
    void setConfirmButton(Button* button) { m_confirmButton = button; }

    qreal rowHeight(PickerView*, int) override { return 40.0; }

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    PickerView* m_pPickView = nullptr;
    QWidget* m_pBackView = nullptr;

private:
    void slidePanel(qreal translation, std::function<void()> done);

    qreal m_panelHeight;
    qreal m_panelTop;
    bool m_open = false;
    quint64 m_slideGeneration = 0;
    Button* m_closeButton = nullptr;
    Button* m_confirmButton = nullptr;
};

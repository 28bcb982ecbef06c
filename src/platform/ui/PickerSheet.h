#pragma once

#include "platform/ui/SheetChrome.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class PickerView;

// A bottom sheet holding a picker of the caller's own: a title bar (cancel, title, done) over a
// PickerView whose data source and delegate the caller sets. Shown over the window of the view
// it was opened from; show() never blocks. Done and cancel (the button, a tap on the dimmed
// area, Escape) each run their handler once the sheet is closed; the sheet then deletes itself,
// the picker with it.
class PickerSheet : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit PickerSheet(const QString& title, QWidget* origin = nullptr);
    ~PickerSheet() override;

    QString title() const { return m_title; }
    PickerView* pickerView() const { return m_picker; }

    void setDoneHandler(Handler handler) { m_doneHandler = std::move(handler); }
    void setCancelHandler(Handler handler) { m_cancelHandler = std::move(handler); }

    void show();
    bool isShowing() const { return m_showing; }
    // What the done button does; false when the sheet is not showing.
    bool done();
    // What the cancel button does.
    void cancel();

    // Test hooks: the sheets showing, oldest first; the newest one confirms or cancels (false
    // when none is up).
    static QList<PickerSheet*> visibleSheets();
    static bool confirmNewest();
    static bool cancelNewest();
    // Closes every sheet without calling back (test clean-up).
    static void dismissAll();

    static constexpr int WheelHeight = 216;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void close(bool confirmed);
    void layoutSheet();
    QRect panelRect() const;

    QString m_title;
    PickerView* m_picker = nullptr;
    SheetChrome::Bar m_bar;
    Handler m_doneHandler;
    Handler m_cancelHandler;
    QPointer<QWidget> m_origin;
    QPointer<QWidget> m_host;
    bool m_showing = false;
};

#pragma once

#include "platform/ui/SheetChrome.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// A sheet rising from the bottom of the window of the view it was opened from: a dimmed cover,
// then a panel with a title bar (cancel, title, done) over a body the subclass fills. show()
// never blocks. Done and cancel (the buttons, Return and Escape, a tap on the dimmed area) close
// the sheet, then tell the subclass which it was; the sheet deletes itself later, so a handler
// may still read it, and finds it gone from the sheets showing.
class BottomSheet : public QWidget {
    Q_OBJECT
public:
    ~BottomSheet() override;

    QString title() const { return m_title; }

    void show();
    bool isShowing() const { return m_showing; }
    // What the done button does; false when the sheet is not showing.
    bool done();
    // What the cancel button does.
    void cancel();

protected:
    // `bodyHeight` is the height of the panel below its bar. Without an origin the sheet covers
    // the app window.
    BottomSheet(QString title, int bodyHeight, QWidget* origin);

    // Once the sheet has closed by done (`confirmed`) or cancel; not when dismissed.
    virtual void closed(bool confirmed) = 0;
    // Once laid out, just before the sheet appears.
    virtual void aboutToShow() {}
    // Whenever the sheet is laid out: on show and when the window resizes.
    virtual void layoutBody(const QRect& body) { Q_UNUSED(body); }
    // Over the panel, before the children.
    virtual void paintBody(QPainter& painter, const QRect& body) {
        Q_UNUSED(painter);
        Q_UNUSED(body);
    }

    QRect panelRect() const;
    // The panel below its bar.
    QRect bodyRect() const;
    // Closes without calling back.
    void dismiss();

    // The sheets of one kind showing, oldest first.
    template <class Sheet>
    static QList<Sheet*> showingOf() {
        QList<Sheet*> sheets;
        for (BottomSheet* sheet : showingSheets()) {
            if (auto* typed = qobject_cast<Sheet*>(sheet))
                sheets.append(typed);
        }
        return sheets;
    }
    // Cancels the newest sheet of one kind; false when none is up.
    template <class Sheet>
    static bool cancelNewestOf() {
        const QList<Sheet*> sheets = showingOf<Sheet>();
        if (sheets.isEmpty())
            return false;
        sheets.last()->cancel();
        return true;
    }
    // Closes every sheet of one kind without calling back.
    template <class Sheet>
    static void dismissAllOf() {
        for (Sheet* sheet : showingOf<Sheet>())
            sheet->dismiss();
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A touch that ends on the dimmed area cancels.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static const QList<BottomSheet*>& showingSheets();
    void close(bool confirmed, bool callBack);
    void layoutSheet();

    QString m_title;
    int m_bodyHeight = 0;
    SheetChrome::Bar m_bar;
    QPointer<QWidget> m_origin;
    QPointer<QWidget> m_host;
    bool m_showing = false;
};

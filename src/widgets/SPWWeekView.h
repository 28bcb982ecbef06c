#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>

class Button;

// Seven days, Monday to Sunday, between a previous-week and a next-week arrow. Days are the
// start plus whole multiples of 86,400 seconds, so every date handed out keeps the clock time at
// which the strip was built; the selected day is the one disabled button.
class SPWWeekView : public QWidget {
    Q_OBJECT
public:
    using SPWWeekChangeCallback = std::function<void(qint64 selectedIndex, const QDateTime& date)>;

    static constexpr qint64 DaySeconds = 86400;
    static constexpr qint64 WeekSeconds = 7 * DaySeconds;

    explicit SPWWeekView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // Replaces any earlier callback; it runs after a day tap and after each arrow tap.
    void indexChanged(SPWWeekChangeCallback callback);
    QDateTime currentDate() const;
    qint64 selectedIndex() const { return m_selectedIndex; }
    // Silent: the callback is not called. Out-of-range indexes and the current one are ignored.
    void setSelectAtIndex(qint64 index);

    Button* leftButton() const { return m_leftButton; }
    Button* rightButton() const { return m_rightButton; }
    QWidget* scrollView() const { return m_scrollView; }
    const QList<Button*>& weekButtons() const { return m_weekButtons; }
    QDateTime startDate() const { return m_startDate; }

    static QColor viewMainColor();
    // 1 Sunday to 7 Saturday, in the app's time zone.
    static qint64 weekday(const QDateTime& date);
    static QString titleFromDate(const QDateTime& date);
    // One character per weekday number; empty for any other number.
    static QString weekString(qint64 weekday);

    // Button actions.
    void leftAction();
    void rightAction();
    void weekButtonAction(Button* button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();
    void configViews();
    void configWeekViews();
    void updateWeekButtonsTitle();
    QDateTime firstStartDate();
    Button* weekButtonWithTitle(const QString& title);
    void report();

    Button* m_leftButton = nullptr;
    Button* m_rightButton = nullptr;
    QWidget* m_scrollView = nullptr;
    qint64 m_selectedIndex = 0;
    QList<Button*> m_weekButtons;
    QDateTime m_startDate;
    SPWWeekChangeCallback m_callback;
};

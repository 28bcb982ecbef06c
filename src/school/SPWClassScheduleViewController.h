#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <optional>

class ScrollView;
class SPWClassScheduleTableView;
class SPWWeekView;

// A class's weekly timetable: the week strip over seven day pages side by side, Monday to
// Sunday, that move with the strip: a day tapped scrolls to its page, a page swiped to selects
// its day. Every week shows the same lessons.
class SPWClassScheduleViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int DayCount = 7;
    static constexpr qreal WeekViewHeight = 50;

    explicit SPWClassScheduleViewController(QObject* parent = nullptr);

    // Set by the opener before the screen loads.
    OptionalString classId() const { return m_classId; }
    void setClassId(const OptionalString& classId) { m_classId = classId; }

    SPWWeekView* weekView();
    ScrollView* scrollView();
    QJsonArray classSchedule() const { return m_classSchedule; }
    // The day pages, Monday first; empty until the timetable came.
    QList<SPWClassScheduleTableView*> dayPages() const;

    // The lessons of weekday index i (0 Monday … 6 Sunday): the first day entry whose first
    // lesson ("am" when it has one, else "pm") says "week" i + 1; nothing when none does.
    static std::optional<QJsonObject> curriculumListWithIndex(const QJsonArray& classSchedule,
                                                              int index);

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void configView();
    void getClassSchedule();
    void updateView(const QJsonArray& classSchedule);
    void showPage(qint64 index, bool animated);
    void pageSettled();

    OptionalString m_classId;
    QJsonArray m_classSchedule;
    SPWWeekView* m_weekView = nullptr;
    ScrollView* m_scrollView = nullptr;
    QList<QPointer<SPWClassScheduleTableView>> m_pages;
};

STORYBOARD_ROW(SPWClassScheduleViewController);

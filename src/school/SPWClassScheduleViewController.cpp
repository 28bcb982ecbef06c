/*
 * Shows a class's weekly timetable: a week strip above a horizontally paged scroll view holding
 * one table per day. Choosing a day on the strip scrolls to its page, and a scroll that comes to
 * rest selects the matching day on the strip. The timetable is asked for once, when the view
 * loads. A success throws away the day pages and rebuilds all of them from the reply, then moves
 * to the strip's selected day.
 */
#include "school/SPWClassScheduleViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetClassScheduleHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWClassScheduleTableView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWWeekView.h"

SPWClassScheduleViewController::SPWClassScheduleViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("课程表"));
}

// Calling view() first forces the view to be built, so the pointer is set even before the screen
// is shown.
SPWWeekView* SPWClassScheduleViewController::weekView() {
    view();
    return m_weekView;
}

ScrollView* SPWClassScheduleViewController::scrollView() {
    view();
    return m_scrollView;
}

// Skips pages that were already destroyed, whose QPointer is now null.
QList<SPWClassScheduleTableView*> SPWClassScheduleViewController::dayPages() const {
    QList<SPWClassScheduleTableView*> pages;
    for (const QPointer<SPWClassScheduleTableView>& page : m_pages) {
        if (page)
            pages.append(page);
    }
    return pages;
}

// Day index 0 matches lessons whose "week" is 1. For example, index 2 picks the curriculum whose
// first lesson says week 3. An entry with neither morning nor afternoon lessons cannot be placed
// and is skipped.
std::optional<QJsonObject>
SPWClassScheduleViewController::curriculumListWithIndex(const QJsonArray& classSchedule,
                                                        int index) {
    for (const QJsonValue& entry : classSchedule) {
        const QJsonObject curriculum =
            entry.toObject().value(QStringLiteral("curriculum")).toObject();
        QJsonArray lessons = curriculum.value(QStringLiteral("am")).toArray();
        if (lessons.isEmpty())
            lessons = curriculum.value(QStringLiteral("pm")).toArray();
        if (lessons.isEmpty())
            continue;
        // The day is known by its lessons, whatever the entry itself may say.
        const qint64 week =
            Values::integerValue(lessons.first().toObject().value(QStringLiteral("week")));
        if (week == index + 1)
            return curriculum;
    }
    return std::nullopt;
}

QWidget* SPWClassScheduleViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, SPWPageGrey);
    const QSizeF screen = ScreenMetrics::size();
    m_weekView = new SPWWeekView(QRectF(0, 0, screen.width(), WeekViewHeight), page);
    m_weekView->setObjectName(QStringLiteral("weekView"));
    m_scrollView = new ScrollView(page);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setPagingEnabled(true);
    // The scroll view sits 10 points below the strip and takes the rest of the height, never a
    // negative one.
    ViewGeometry::setFrame(m_scrollView,
                           QRectF(0, WeekViewHeight + 10, screen.width(),
                                  qMax<qreal>(0, page->height() - WeekViewHeight - 10)));
    return page;
}

void SPWClassScheduleViewController::viewDidLoad() {
    // The page may have been fitted under the navigation bar since it was made.
    ViewGeometry::setFrame(
        m_scrollView, QRectF(0, WeekViewHeight + 10, ViewGeometry::width(view()),
                             qMax<qreal>(0, ViewGeometry::height(view()) - WeekViewHeight - 10)));
    configView();
    getClassSchedule();
}

void SPWClassScheduleViewController::configView() {
    QPointer<SPWClassScheduleViewController> weakSelf(this);
    // The callback holds only a QPointer, so a strip callback that fires after the controller is
    // gone does nothing.
    m_weekView->indexChanged([weakSelf](qint64 index, const QDateTime&) {
        if (weakSelf)
            weakSelf->showPage(index, true);
    });
    // Connected with `this` as context, so the connection ends with the controller.
    connect(m_scrollView, &ScrollView::didEndDecelerating, this,
            &SPWClassScheduleViewController::pageSettled);
    // A drag let go right on a page boundary does not decelerate, yet it has settled too.
    connect(m_scrollView, &ScrollView::didEndDragging, this, [this](bool willDecelerate) {
        if (!willDecelerate)
            pageSettled();
    });
}

void SPWClassScheduleViewController::showPage(qint64 index, bool animated) {
    const qreal width = ViewGeometry::width(m_scrollView);
    // For example, index 2 on a 375-point-wide scroll view scrolls to x = 750.
    m_scrollView->setContentOffset(QPointF(qreal(index) * width, 0), animated);
}

// The page under the resting offset is selected: x 750 over width 375 gives day 2. A zero width
// returns early instead of dividing by it.
void SPWClassScheduleViewController::pageSettled() {
    const qreal width = ViewGeometry::width(m_scrollView);
    if (width <= 0)
        return;
    m_weekView->setSelectAtIndex(qint64(m_scrollView->contentOffset().x() / width));
}

void SPWClassScheduleViewController::getClassSchedule() {
    auto handler = std::make_shared<SPWGetClassScheduleHandler>();
    handler->setupGetClassSchedule(SPWSession::sharedInstance()->uid(), m_classId);
    // A copy of the id is kept for the failure handler, so it judges the class the request was
    // sent for.
    const OptionalString classId = m_classId;
    QPointer<SPWClassScheduleViewController> weakSelf(this);
    spw_send(this, handler,
             {.success =
                  [weakSelf](const QVariant& result) {
                      // A success that carries no array rebuilds every page as empty.
                      if (weakSelf)
                          weakSelf->updateView(
                              resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray()));
                  },
              .failure =
                  [weakSelf, classId](const Error& error) {
                      // Without a class there is nothing to say. The pages stay as they are:
                      // a failure is no week without lessons.
                      if (weakSelf && classId != QStringLiteral("0"))
                          spw_showToastMessage(error.localizedDescription(), weakSelf);
                  },
              // The strip and the empty pages stand while the timetable comes; no indicator.
              .showsProgress = false});
}

void SPWClassScheduleViewController::updateView(const QJsonArray& classSchedule) {
    m_classSchedule = classSchedule;
    // Deleting through the QPointer is harmless for pages already gone, since those pointers are
    // null.
    for (const QPointer<SPWClassScheduleTableView>& page : std::as_const(m_pages))
        delete page;
    m_pages.clear();
    const QSizeF size = ViewGeometry::frame(m_scrollView).size();
    for (int i = 0; i < DayCount; ++i) {
        auto* page = new SPWClassScheduleTableView(m_scrollView->contentView());
        page->setObjectName(QStringLiteral("dayPage%1").arg(i));
        // Page i is placed at i times the scroll view's width, so each day fills exactly one
        // paging step.
        ViewGeometry::setFrame(page, QRectF(i * size.width(), 0, size.width(), size.height()));
        ViewGeometry::setBackgroundColor(page, SPWPageGrey);
        page->setCurriculumList(curriculumListWithIndex(classSchedule, i));
        page->show();
        m_pages.append(page);
    }
    m_scrollView->setContentSize(QSizeF(DayCount * size.width(), size.height()));
    // Jumps without animation, so the fresh pages open on the day the strip already shows.
    showPage(m_weekView->selectedIndex(), false);
}

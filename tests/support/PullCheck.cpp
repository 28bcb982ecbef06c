#include "support/PullCheck.h"

#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/GrowPostCheck.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

namespace {
// Long enough for a loaded machine; only a fault runs into it.
constexpr int PatienceMs = 30000;
// How long the list is watched once it has settled: as long as a toast stays.
constexpr int WatchMs = 2000;

struct Rest {
    int content = 0;
    std::optional<int> firstRow;
};

int topInWindow(const QWidget* widget) {
    return widget->mapTo(Application::shared()->window(), QPoint()).y();
}

Rest restOf(ScrollView* view, const PullCheck::FirstRow& firstRow) {
    Rest rest;
    rest.content = topInWindow(view->contentView());
    if (QWidget* row = firstRow ? firstRow() : nullptr)
        rest.firstRow = topInWindow(row);
    return rest;
}

bool compare(const Rest& before, const Rest& now, const char* when, QString* failure) {
    if (now.content != before.content) {
        *failure = QStringLiteral("%1: the content's top is at %2, was at %3")
                       .arg(QLatin1String(when))
                       .arg(now.content)
                       .arg(before.content);
        return false;
    }
    if (before.firstRow && now.firstRow && *now.firstRow != *before.firstRow) {
        *failure = QStringLiteral("%1: the first row's top is at %2, was at %3")
                       .arg(QLatin1String(when))
                       .arg(*now.firstRow)
                       .arg(*before.firstRow);
        return false;
    }
    return true;
}

bool noOverlay() {
    return Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty();
}

// A point of the list's own: on the list, and neither on a button of it nor on a scroll view
// inside it (a strip of options), which are pulled from by a grip of their own.
bool grippable(const ScrollView* view, const QWidget* hit) {
    if (hit != view && !view->isAncestorOf(hit))
        return false;
    for (const QWidget* widget = hit; widget != view; widget = widget->parentWidget())
        if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const ScrollView*>(widget))
            return false;
    return true;
}

bool still(ScrollView* view) {
    const RefreshControl* control = view->findChild<RefreshControl*>();
    return !view->isDragging() && !view->isDecelerating() && !view->isAnimatingScroll() &&
           !(control && control->isRefreshing());
}
} // namespace

namespace PullCheck {

bool settled(ScrollView* view) {
    QPointer<ScrollView> guard(view);
    return GrowPostCheck::settle() &&
           QTest::qWaitFor([&guard] { return guard && still(guard); }, PatienceMs) &&
           GrowPostCheck::settle() && guard && still(guard);
}

bool pullKeepsTheTop(ScrollView* view, const FirstRow& firstRow, QString* failure, int distance,
                     const Grip& grip) {
    if (!view) {
        *failure = QStringLiteral("no list");
        return false;
    }
    const RefreshControl* control = view->findChild<RefreshControl*>();
    if (!control) {
        *failure = QStringLiteral("the list has no refresh control");
        return false;
    }
    // A toast takes the taps on its host while it shows.
    if (!settled(view) || !QTest::qWaitFor(noOverlay, PatienceMs + WatchMs)) {
        *failure = QStringLiteral("the list did not settle before the pull");
        return false;
    }
    if (view->contentOffset() != view->minimumContentOffset()) {
        *failure = QStringLiteral("the list does not rest at its top before the pull");
        return false;
    }
    const Rest before = restOf(view, firstRow);
    // Without a grip the finger goes down at the highest point of the list's left edge that
    // neither a bar nor a control takes.
    QWidget* on = grip ? grip() : view;
    if (!on) {
        *failure = QStringLiteral("nothing to pull the list by");
        return false;
    }
    QPoint at = Finger::shownMiddle(on);
    if (!grip) {
        Window* window = Application::shared()->window();
        at = QPoint(5, 5);
        while (at.y() < view->height() - 5) {
            if (grippable(view, window->childAt(view->mapTo(window, at))))
                break;
            at.ry() += 5;
        }
    }
    QSignalSpy requested(control, &RefreshControl::refreshRequested);
    if (!Finger::drag(on, at, QPoint(0, distance))) {
        *failure = QStringLiteral("the finger could not pull the list");
        return false;
    }
    if (requested.count() != 1) {
        *failure = QStringLiteral("the pull started no refresh");
        return false;
    }
    if (!settled(view)) {
        *failure = QStringLiteral("the list did not settle after the pull");
        return false;
    }
    if (!compare(before, restOf(view, firstRow), "settled", failure))
        return false;
    // Two seconds on the app's own timers, which also take a toast away.
    const auto passed = std::make_shared<bool>(false);
    Timer::singleShot(WatchMs, view, [passed] { *passed = true; });
    if (!QTest::qWaitFor([passed] { return *passed; }, PatienceMs + WatchMs) || !settled(view)) {
        *failure = QStringLiteral("the list went or did not settle in the two seconds after");
        return false;
    }
    return compare(before, restOf(view, firstRow), "two seconds later", failure);
}

} // namespace PullCheck

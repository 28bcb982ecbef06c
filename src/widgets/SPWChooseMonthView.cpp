/*
 * Shows a year and month wheel that ends at the month before today. The constructor reads today's
 * date in the clock's time zone, builds the data, places the buttons and wheels, and then selects
 * that month. Taps go to CloseDate and RecordDate, which report to the weak delegate if one is
 * set.
 */
#include "widgets/SPWChooseMonthView.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewGeometry.h"

namespace {
constexpr qreal PanelHeight = 230;
}

SPWChooseMonthView::SPWChooseMonthView(const QRectF& frame, QWidget* parent)
    : SPWYearMonthPanel(frame, PanelHeight, parent) {
    const QDate today = Clock::now().toTimeZone(Clock::timeZone()).date();
    m_yearnow = today.year();
    m_monthnow = today.month();
    const QDate lastMonth = today.addMonths(-1);
    CreateBirthdayData(FirstYear, lastMonth.year(), lastMonth.month());
    CreatePickerView();
    // Both arguments are zero-based offsets: in January 2024, lastMonth is December 2023, which
    // gives 2023 - FirstYear and 11.
    SetDefaultYear(lastMonth.year() - FirstYear, lastMonth.month() - 1);
}

void SPWChooseMonthView::CreatePickerView() {
    const qreal w = ViewGeometry::width(this);
    Button* close =
        makeTextButton(QStringLiteral("关闭"), QSizeF(80, 35), QPointF((w * 0.5 - 20) * 0.5, 20));
    close->addTouchUpInside([this] { CloseDate(); });
    setCloseButton(close);
    Button* confirm = makeTextButton(QStringLiteral("确定"), QSizeF(80, 35), QPointF(w - 50, 20));
    confirm->addTouchUpInside([this] { RecordDate(); });
    setConfirmButton(confirm);
    placeWheels(30, 200);
}

void SPWChooseMonthView::CloseDate() {
    if (m_propDelegate)
        m_propDelegate->CloseDate();
}

void SPWChooseMonthView::RecordDate() {
    const double seconds = GetBirthdayTimeInterval();
    if (m_propDelegate)
        m_propDelegate->RecordMonth(monthInt(), int(seconds));
}

/*
 * Shows a year and month wheel that runs from thirty years before the current year through the
 * current month, with the current month selected, and a full-width "显示全部" button under the wheels.
 * Each of the three buttons calls a method that passes the tap to the weak delegate when one is
 * set. RecordDate passes on the seconds that GetBirthdayTimeInterval returns.
 */
#include "widgets/SPWChooseTimeFilterView.h"

#include "common/SPWPalette.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewGeometry.h"

namespace {
constexpr qreal PanelHeight = 280;
constexpr int YearsBack = 30;
} // namespace

SPWChooseTimeFilterView::SPWChooseTimeFilterView(const QRectF& frame, QWidget* parent)
    : SPWYearMonthPanel(frame, PanelHeight, parent) {
    const QDate today = Clock::now().toTimeZone(Clock::timeZone()).date();
    m_yearnow = today.year();
    m_monthnow = today.month();
    CreateBirthdayData(m_yearnow - YearsBack, m_yearnow, m_monthnow);
    CreatePickerView();
    // In 2024 the data starts at 1994, so offset YearsBack (30) is 2024 itself, and m_monthnow - 1
    // is the zero-based month.
    SetDefaultYear(YearsBack, m_monthnow - 1);
}

void SPWChooseTimeFilterView::CreatePickerView() {
    const qreal w = ViewGeometry::width(this);
    Button* close =
        makeTextButton(QStringLiteral("关闭"), QSizeF(80, 30), QPointF((w * 0.5 - 20) * 0.5, 15));
    close->addTouchUpInside([this] { CloseDate(); });
    setCloseButton(close);
    Button* confirm = makeTextButton(QStringLiteral("确定"), QSizeF(80, 30), QPointF(w - 50, 15));
    confirm->addTouchUpInside([this] { RecordDate(); });
    setConfirmButton(confirm);
    const qreal wheelsHeight = PanelHeight - 85;
    placeWheels(30, wheelsHeight);

    m_showAllButton = new Button(m_pBackView);
    m_showAllButton->setTitle(QStringLiteral("显示全部"));
    m_showAllButton->setTitleColor(Qt::white);
    QFont font = m_showAllButton->titleFont();
    font.setPixelSize(14);
    m_showAllButton->setTitleFont(font);
    // With wheelsHeight 195, the button spans y 220 to 260, which is 5 points into the wheels'
    // span and 20 above the panel's 280 bottom, with 15-point side margins.
    ViewGeometry::setFrame(m_showAllButton, QRectF(15, 30 + wheelsHeight - 5, w - 30, 40));
    ViewGeometry::setBackgroundColor(m_showAllButton, SPWMainColor);
    ViewGeometry::setCornerRadius(m_showAllButton, 5);
    m_showAllButton->addTouchUpInside([this] { ShowAllRecord(); });
}

void SPWChooseTimeFilterView::CloseDate() {
    if (m_propDelegate)
        m_propDelegate->CloseDate();
}

void SPWChooseTimeFilterView::RecordDate() {
    const double seconds = GetBirthdayTimeInterval();
    if (m_propDelegate)
        m_propDelegate->RecordDate(seconds);
}

void SPWChooseTimeFilterView::ShowAllRecord() {
    if (m_propDelegate)
        m_propDelegate->ShowAllRecord();
}

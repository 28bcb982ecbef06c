/*
 * Draws one stop of a bus route: the name and two times in columns, plus a stretch of the vertical
 * route line with a stop mark. columns gives the shared column positions, resizeEvent applies
 * them, and paintEvent draws the line from the first-stop flag and the virtual isLastStop, which a
 * subclass overrides. setFirstStop repaints because the line depends on it, and prepareForReuse
 * clears both texts and the flag.
 */
#include "school/SPWBusScheduleTableCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"

#include <QPainter>

namespace {
constexpr int TimeWidth = 64;
const QColor LineColor(200, 236, 244);
} // namespace

// Columns are laid out from the right. With width 375: afternoon starts at 375 − 15 − 64 = 296,
// morning at 296 − 8 − 64 = 224, and the name at LineX + 18 = 44 with 224 − 8 − 44 = 172 points.
// The rects have zero height; callers use only left and width.
SPWBusScheduleTableCell::Columns SPWBusScheduleTableCell::columns(int width) {
    const int afternoonLeft = width - 15 - TimeWidth;
    const int morningLeft = afternoonLeft - 8 - TimeWidth;
    const int nameLeft = LineX + 18;
    // A row too narrow for the times gives the name a width of 0 rather than a negative one.
    return {QRect(nameLeft, 0, qMax(0, morningLeft - 8 - nameLeft), 0),
            QRect(morningLeft, 0, TimeWidth, 0), QRect(afternoonLeft, 0, TimeWidth, 0)};
}

SPWBusScheduleTableCell::SPWBusScheduleTableCell(QWidget* parent)
    : SPWBusScheduleTableCell(QStringLiteral("SPWBusScheduleTableCell"), parent) {
}

SPWBusScheduleTableCell::SPWBusScheduleTableCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_stopName = new Label(this);
    m_stopName->setObjectName(QStringLiteral("stopName"));
    m_stopName->setFont(SPWFormPage::font(15));
    m_stopName->setTextColor(SPWFormPage::textColor());
    // Name and times shrink their font to fit their column rather than overflow it.
    m_stopName->setAdjustsFontSizeToFitWidth(true);
    m_morningTime = new Label(this);
    m_morningTime->setObjectName(QStringLiteral("morningTime"));
    m_afternoonTime = new Label(this);
    m_afternoonTime->setObjectName(QStringLiteral("afternoonTime"));
    for (Label* time : {m_morningTime, m_afternoonTime}) {
        time->setFont(SPWFormPage::font(15));
        time->setTextColor(SPWCellText);
        time->setAlignment(Qt::AlignCenter);
        time->setAdjustsFontSizeToFitWidth(true);
    }
}

void SPWBusScheduleTableCell::updateCell(const QString& name, const QString& morning,
                                         const QString& afternoon) {
    m_stopName->setText(name);
    m_morningTime->setText(morning);
    m_afternoonTime->setText(afternoon);
}

void SPWBusScheduleTableCell::setFirstStop(bool first) {
    m_firstStop = first;
    // The line's top depends on the flag, so the cell is repainted.
    update();
}

void SPWBusScheduleTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    updateCell(QString(), QString(), QString());
    // A reused cell must not keep a first-stop line from its previous row.
    setFirstStop(false);
}

void SPWBusScheduleTableCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const Columns c = columns(width());
    const int h = height();
    // Each label takes its column's left and width and the full row height.
    m_stopName->setGeometry(c.name.left(), 0, c.name.width(), h);
    m_morningTime->setGeometry(c.morning.left(), 0, c.morning.width(), h);
    m_afternoonTime->setGeometry(c.afternoon.left(), 0, c.afternoon.width(), h);
}

void SPWBusScheduleTableCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    // The first stop's line starts at the row's middle; the last stop's ends there. With a
    // 34-point row the middle is 17, so a route of one stop draws a line of zero length.
    const qreal top = m_firstStop ? middle : 0;
    const qreal bottom = isLastStop() ? middle : height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(LineColor);
    // A 2-point bar centred on LineX.
    painter.drawRect(QRectF(LineX - 1, top, 2, bottom - top));
    const QColor main = SPWBlueButton::mainColor();
    // Both ends get a filled 6-point disc with a white centre; the pen is still none here, so the
    // disc has no outline.
    if (isLastStop() || m_firstStop) {
        painter.setBrush(main);
        painter.drawEllipse(QPointF(LineX, middle), 6, 6);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(LineX, middle), 2.5, 2.5);
    } else {
        // Stops between the ends get a white circle of radius 4 with a 2-point ring.
        painter.setPen(QPen(main, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(LineX, middle), 4, 4);
    }
}

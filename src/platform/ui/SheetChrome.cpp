/*
 * Builds and paints what the bottom sheets share. makeBar() creates the bar and its three children
 * on the sheet; layoutBar() places them over the panel's top; paintPanel() draws the dimmed cover,
 * the panel and the bar's background.
 */
#include "platform/ui/SheetChrome.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int CornerRadius = 14;
constexpr int ButtonWidth = 72;

const QColor PanelColor(255, 255, 255);
const QColor BarColor(247, 247, 249);
const QColor HairlineColor(0, 0, 0, 36);
} // namespace

namespace SheetChrome {

QColor textColor() {
    return QColor(28, 28, 30);
}

QColor secondaryColor() {
    return QColor(142, 142, 147);
}

QFont font(int pixelSize, bool bold) {
    QFont result;
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

Bar makeBar(QWidget* sheet, const QString& title, std::function<void()> cancel,
            std::function<void()> done) {
    // The object names let the bar and its parts be found by name with findChild.
    Bar bar;
    bar.bar = new QWidget(sheet);
    bar.bar->setObjectName(QStringLiteral("pickerBar"));

    bar.cancelButton = new Button(bar.bar);
    bar.cancelButton->setObjectName(QStringLiteral("pickerCancel"));
    bar.cancelButton->setTitle(QStringLiteral("取消"));
    bar.cancelButton->setTitleFont(font(16));
    bar.cancelButton->setTitleColor(secondaryColor());
    // The buttons run the given actions on touch-up-inside; Button owns the moved functions.
    bar.cancelButton->addTouchUpInside(std::move(cancel));

    bar.doneButton = new Button(bar.bar);
    bar.doneButton->setObjectName(QStringLiteral("pickerDone"));
    bar.doneButton->setTitle(QStringLiteral("确定"));
    bar.doneButton->setTitleFont(font(16, true));
    bar.doneButton->setTitleColor(SystemColors::Blue);
    bar.doneButton->addTouchUpInside(std::move(done));

    bar.titleLabel = new Label(title, bar.bar);
    bar.titleLabel->setObjectName(QStringLiteral("pickerTitle"));
    bar.titleLabel->setFont(font(17, true));
    bar.titleLabel->setTextColor(textColor());
    bar.titleLabel->setAlignment(Qt::AlignCenter);
    return bar;
}

void layoutBar(const Bar& bar, const QRect& panel) {
    // A default Bar that makeBar() did not fill is ignored. Children are placed in the bar's own
    // coordinates; for example, a 375 wide panel puts the done button at x 303 and leaves the
    // title 231 wide.
    if (!bar.bar)
        return;
    bar.bar->setGeometry(panel.x(), panel.y(), panel.width(), BarHeight);
    bar.cancelButton->setGeometry(0, 0, ButtonWidth, BarHeight);
    bar.doneButton->setGeometry(panel.width() - ButtonWidth, 0, ButtonWidth, BarHeight);
    bar.titleLabel->setGeometry(ButtonWidth, 0, panel.width() - 2 * ButtonWidth, BarHeight);
}

void paintPanel(QPainter& painter, const QRect& whole, const QRect& panel) {
    painter.fillRect(whole, SystemColors::Dimming);
    QPainterPath shape;
    // The rounded rect reaches one radius below the panel, so clipping to the panel leaves only
    // the top corners rounded.
    shape.addRoundedRect(QRectF(panel).adjusted(0, 0, 0, CornerRadius), CornerRadius, CornerRadius);
    painter.save();
    painter.setClipRect(panel);
    painter.fillPath(shape, PanelColor);
    // The bar fill is clipped to the top 50 pixels of the same shape, so it shares the rounded
    // corners.
    painter.setClipRect(QRect(panel.x(), panel.y(), panel.width(), BarHeight));
    painter.fillPath(shape, BarColor);
    painter.restore();
    // Drawn after restore() so the half-point hairline at the bar's bottom edge is not clipped.
    painter.fillRect(QRectF(panel.x(), panel.y() + BarHeight - 0.5, panel.width(), 0.5),
                     HairlineColor);
}

} // namespace SheetChrome

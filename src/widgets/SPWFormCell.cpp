/*
 * Lays out one form row and paints its strip and divider. Each setter stores its value, then lays
 * the row out again if the value affects positions or calls update() if it affects only paint.
 * resizeEvent also lays the row out again, so positions always follow the row's current size.
 * layoutRow places the title and required mark from the left, and the accessory and content from
 * the right edge.
 */
#include "widgets/SPWFormCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "widgets/SPWFormPage.h"

#include <QPainter>

namespace {
constexpr QColor RequiredRed{238, 88, 80};
} // namespace

SPWFormCell::SPWFormCell(const QString& title, QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent) {
    m_titleLabel = new Label(title, this);
    m_titleLabel->setFont(SPWFormPage::font(16));
    m_titleLabel->setTextColor(SPWFormPage::textColor());
    m_titleLabel->setVisible(!title.isEmpty());
    m_requiredMark = new Label(QStringLiteral("*"), this);
    m_requiredMark->setFont(SPWFormPage::font(16, true));
    m_requiredMark->setTextColor(RequiredRed);
    m_requiredMark->hide();
    layoutRow();
}

void SPWFormCell::setContentWidget(QWidget* widget, int width, int height) {
    m_content = widget;
    m_contentWidth = width;
    m_contentHeight = height;
    if (widget) {
        // Reparenting hides a widget in Qt, so the widget is shown again.
        widget->setParent(this);
        widget->show();
    }
    layoutRow();
}

void SPWFormCell::setAccessoryWidget(QWidget* widget, int width, int height) {
    m_accessory = widget;
    m_accessoryWidth = width;
    m_accessoryHeight = height;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    layoutRow();
}

void SPWFormCell::styleField(TextField* field, const QString& placeholder) {
    field->setPlaceholder(placeholder);
    field->setFont(SPWFormPage::font(16));
    field->setFrame(false);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The transparent background lets the strip painted by paintEvent show through the field.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }"
                                        "QLineEdit:disabled { color: %2; }")
                             .arg(SPWDarkText.name(), SPWMidText.name()));
}

void SPWFormCell::setContentInsets(int left, int right) {
    m_leftInset = left;
    m_rightInset = right;
    layoutRow();
}

void SPWFormCell::setDividerHidden(bool hidden) {
    m_dividerHidden = hidden;
    update();
}

void SPWFormCell::setLastInSection(bool last) {
    m_lastInSection = last;
    update();
}

void SPWFormCell::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void SPWFormCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutRow();
}

void SPWFormCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Selection grey takes the place of the background; an invalid background paints nothing.
    if (isSelected())
        painter.fillRect(rect(), SPWSelectedRowGrey);
    else if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    if (!m_dividerHidden && !m_lastInSection)
        painter.fillRect(QRect(Margin, height() - 1, width() - Margin, 1), dividerColor());
}

void SPWFormCell::layoutRow() {
    const int h = height();
    const bool titled = !m_titleLabel->text().isEmpty();
    m_titleLabel->setGeometry(Margin, 0, TitleWidth, h);
    // The mark sits 2 points to the right of where the title's text ends, not of the 84-point
    // title box.
    const int markLeft =
        Margin + m_titleLabel->fontMetrics().horizontalAdvance(m_titleLabel->text());
    m_requiredMark->setGeometry(markLeft + 2, 0, 12, h);
    // Untitled rows take their right edge from m_rightInset; titled rows always use Margin.
    int right = width() - (titled ? Margin : m_rightInset);
    if (m_accessory) {
        const int ah = m_accessoryHeight > 0 ? m_accessoryHeight : h;
        m_accessory->setGeometry(right - m_accessoryWidth, (h - ah) / 2, m_accessoryWidth, ah);
        right -= m_accessoryWidth + 8;
    }
    if (!m_content)
        return;
    const int left = titled ? Margin + TitleWidth : m_leftInset;
    const int ch = m_contentHeight > 0 ? m_contentHeight : h;
    // Example in a 375-wide titled row without an accessory: right is 360 and left is 99, so
    // content without a width gets 261 points, and content with a width of 100 sits at x 260.
    if (m_contentWidth > 0)
        m_content->setGeometry(right - m_contentWidth, (h - ch) / 2, m_contentWidth, ch);
    else
        m_content->setGeometry(left, (h - ch) / 2, std::max(0, right - left), ch);
}

/*
 * Draws and lays out a standard table row: a text label, a detail label and an image, placed by
 * the cell's style. The constructor, each resize and prepareForReuse run the same layout pass, so
 * the image's visibility and the text's left edge follow whether an image is set; selection only
 * changes the background painted beneath.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int Margin = 15;
constexpr int ImageGap = 10;
} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
    , m_textLabel(new QLabel(this))
    , m_detailTextLabel(new QLabel(this))
    , m_imageView(new ImageView(this)) {
    // Value1 puts the detail on the right of the row, so its text hugs the right edge; the other
    // styles read from the left.
    m_detailTextLabel->setAlignment(style == Style::Value1 ? Qt::AlignRight | Qt::AlignVCenter
                                                           : Qt::AlignLeft | Qt::AlignVCenter);
    QPalette detailPalette = m_detailTextLabel->palette();
    detailPalette.setColor(QPalette::WindowText, QColor(142, 142, 147));
    m_detailTextLabel->setPalette(detailPalette);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
    layoutStandardViews();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    Q_UNUSED(animated);
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::prepareForReuse() {
    m_textLabel->clear();
    m_detailTextLabel->clear();
    m_imageView->cancelImageLoad();
    // Cleared before the layout pass below, so a reused cell without an image has its text back at
    // the margin.
    m_imageView->setImage(Image());
    setSelected(false);
    layoutStandardViews();
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutStandardViews();
}

void TableViewCell::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(217, 217, 217));
}

void TableViewCell::layoutStandardViews() {
    const bool hasImage = !m_imageView->image().isNull();
    const int h = height();
    int x = Margin;
    m_imageView->setVisible(hasImage);
    if (hasImage) {
        // A square inset 6 px top and bottom: for h = 44 the side is 32 at y = 6, and the text
        // starts at 15 + 32 + 10 = 57.
        const int side = std::max(0, h - 2 * 6);
        m_imageView->setGeometry(x, (h - side) / 2, side, side);
        x += side + ImageGap;
    }
    const int textWidth = std::max(0, width() - x - Margin);
    switch (m_style) {
    case Style::Default:
        m_detailTextLabel->hide();
        m_textLabel->setGeometry(x, 0, textWidth, h);
        break;
    case Style::Subtitle:
        m_detailTextLabel->show();
        m_textLabel->setGeometry(x, 0, textWidth, h / 2 + 4);
        m_detailTextLabel->setGeometry(x, h / 2, textWidth, h / 2);
        break;
    case Style::Value1:
        m_detailTextLabel->show();
        m_textLabel->setGeometry(x, 0, textWidth / 2, h);
        // An odd width gives the extra pixel to the detail: 301 splits as 150 and 151.
        m_detailTextLabel->setGeometry(x + textWidth / 2, 0, textWidth - textWidth / 2, h);
        break;
    }
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.

#include "platform/ui/TableViewHeaderFooterView.h"

#include <QLabel>

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString& reuseIdentifier,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_textLabel(new QLabel(this)) {
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(109, 109, 114));
    m_textLabel->setPalette(palette);
}

void TableViewHeaderFooterView::prepareForReuse() {
    m_textLabel->clear();
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.

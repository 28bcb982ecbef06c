/*
 * Builds a centred alert box of fixed width: wrapped title and message texts, then the buttons
 * below a separator. Exactly two buttons sit side by side in index order. Any other count is
 * stacked, with the cancel button moved to the end. layoutPanel centres the box in the panel,
 * using the height the box's layout asks for.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewGeometry.h"

#include <QBoxLayout>

namespace {
constexpr int boxWidth = 270;
constexpr int buttonHeight = 44;

// A horizontal rule is 1 pixel high and a vertical one 1 pixel wide; autoFillBackground makes the
// palette colour show.
QWidget* separator(QWidget* parent, bool horizontal) {
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, SystemColors::Separator);
    line->setPalette(p);
    if (horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}
} // namespace

AlertView::AlertView(const QString& title, const QString& message, const QString& cancelButtonTitle,
                     const QStringList& otherButtonTitles, QWidget* parent)
    : PopupPanel(title, message, parent) {
    QStringList titles;
    int cancelIndex = -1;
    // Cancel is index 0 when it is given, so the other titles take 1 onwards; without it they
    // start at 0.
    if (!cancelButtonTitle.isEmpty()) {
        titles.append(cancelButtonTitle);
        cancelIndex = 0;
    }
    titles.append(otherButtonTitles);
    setButtons(titles, cancelIndex);
}

void AlertView::buildPanel() {
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("alertBox"));
    ViewGeometry::setBackgroundColor(m_box, SystemColors::BarGrey);
    ViewGeometry::setCornerRadius(m_box, 13);

    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 20, 16, 20);
    texts->setSpacing(4);
    if (!title().isEmpty()) {
        auto* titleLabel = new Label(title(), m_box);
        QFont font;
        font.setPixelSize(17);
        font.setBold(true);
        titleLabel->setFont(font);
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setNumberOfLines(0);
        texts->addWidget(titleLabel);
    }
    if (!message().isEmpty()) {
        auto* messageLabel = new Label(message(), m_box);
        QFont font;
        font.setPixelSize(13);
        messageLabel->setFont(font);
        messageLabel->setAlignment(Qt::AlignCenter);
        messageLabel->setNumberOfLines(0);
        texts->addWidget(messageLabel);
    }
    column->addLayout(texts);

    // Two buttons sit side by side, cancel on the left; otherwise they stack with cancel last.
    const int count = numberOfButtons();
    // With no buttons the box holds only the texts and no separator.
    if (count == 0)
        return;
    column->addWidget(separator(m_box, true));
    // Index 0 goes left, so cancel is on the left when it exists; otherwise the first two other
    // buttons keep their order. Both get a stretch of 1 for equal widths.
    if (count == 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        Button* first = makeButton(0, m_box);
        Button* second = makeButton(1, m_box);
        first->setFixedHeight(buttonHeight);
        second->setFixedHeight(buttonHeight);
        row->addWidget(first, 1);
        row->addWidget(separator(m_box, false));
        row->addWidget(second, 1);
        column->addLayout(row);
        return;
    }
    // With cancel and two others the indices 0, 1 and 2 are stacked as 1, 2, 0.
    QList<int> order;
    for (int i = 0; i < count; ++i)
        if (i != cancelButtonIndex())
            order.append(i);
    if (cancelButtonIndex() >= 0)
        order.append(cancelButtonIndex());
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0)
            column->addWidget(separator(m_box, true));
        Button* button = makeButton(order.at(i), m_box);
        button->setFixedHeight(buttonHeight);
        column->addWidget(button);
    }
}

void AlertView::layoutPanel() {
    // Returns early because a layout pass may come before buildPanel has created the box.
    if (!m_box)
        return;
    // Wrapped labels can make the height depend on the width; without such a height, or with a
    // non-positive answer, the size hint is used. On a 375-wide panel the box starts at x 52.
    const int height = m_box->layout()->heightForWidth(boxWidth) > 0
                           ? m_box->layout()->heightForWidth(boxWidth)
                           : m_box->sizeHint().height();
    m_box->setGeometry((width() - boxWidth) / 2, (this->height() - height) / 2, boxWidth, height);
}

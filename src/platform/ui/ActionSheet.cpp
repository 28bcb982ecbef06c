/*
 * Lays out an action sheet as two rounded boxes stacked from the bottom edge. The upper box holds
 * the optional title and every choice except cancel, with hairlines between them; the lower box
 * holds the cancel button alone. buildPanel creates the boxes and their buttons, layoutPanel
 * places them, and a release outside both boxes acts as the cancel button.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewGeometry.h"

#include <QBoxLayout>
#include <QMouseEvent>

namespace {
constexpr int margin = 8;
constexpr int buttonHeight = 57;

// A plain QWidget paints its palette's Window colour only with autoFillBackground on, which turns
// this 1-pixel-high widget into a visible rule.
QWidget* hairline(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, SystemColors::Separator);
    line->setPalette(p);
    return line;
}

QWidget* roundedBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    ViewGeometry::setBackgroundColor(box, SystemColors::BarGrey);
    ViewGeometry::setCornerRadius(box, 13);
    // buildPanel takes this layout back with a static_cast, so it has to stay a QVBoxLayout.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return box;
}
} // namespace

ActionSheet::ActionSheet(const QString& title, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles, QWidget* parent)
    : PopupPanel(title, QString(), parent) {
    // With destructive "Delete", others "Share" and "Copy", and cancel "Cancel", the indices are
    // 0, 1, 2 and 3, and cancel is 3. Without a destructive title m_destructiveIndex stays -1 and
    // the others start at 0.
    QStringList titles;
    if (!destructiveButtonTitle.isEmpty()) {
        m_destructiveIndex = 0;
        titles.append(destructiveButtonTitle);
    }
    titles.append(otherButtonTitles);
    int cancelIndex = -1;
    if (!cancelButtonTitle.isEmpty()) {
        cancelIndex = int(titles.size());
        titles.append(cancelButtonTitle);
    }
    setButtons(titles, cancelIndex);
}

void ActionSheet::buildPanel() {
    m_choices = roundedBox(this);
    auto* column = static_cast<QVBoxLayout*>(m_choices->layout());
    // Tracks whether anything sits in the box yet, so a hairline goes only between items and never
    // above the first one.
    bool first = true;
    if (!title().isEmpty()) {
        auto* titleLabel = new Label(title(), m_choices);
        QFont font;
        font.setPixelSize(13);
        titleLabel->setFont(font);
        titleLabel->setTextColor(QColor(143, 143, 143));
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setNumberOfLines(0);
        titleLabel->setContentsMargins(16, 14, 16, 14);
        column->addWidget(titleLabel);
        first = false;
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        // Cancel is left out here; it gets its own box below.
        if (i == cancelButtonIndex())
            continue;
        if (!first)
            column->addWidget(hairline(m_choices));
        first = false;
        Button* button = makeButton(i, m_choices);
        QFont font;
        font.setPixelSize(20);
        button->setTitleFont(font);
        if (i == m_destructiveIndex)
            button->setTitleColor(SystemColors::Red);
        button->setFixedHeight(buttonHeight);
        column->addWidget(button);
    }
    // With no title and no choice besides cancel the upper box would be empty, so it is dropped,
    // and layoutPanel and the release handler test for null.
    if (first) {
        delete m_choices;
        m_choices = nullptr;
    }
    if (cancelButtonIndex() >= 0) {
        m_cancel = roundedBox(this);
        Button* button = makeButton(cancelButtonIndex(), m_cancel);
        QFont font;
        font.setPixelSize(20);
        font.setBold(true);
        button->setTitleFont(font);
        button->setFixedHeight(buttonHeight);
        m_cancel->layout()->addWidget(button);
    }
}

void ActionSheet::layoutPanel() {
    const int boxWidth = width() - 2 * margin;
    // Boxes are stacked upwards from the bottom. With height 600, the cancel box of height 57
    // starts at y 535, and the choices box ends at y 527, 8 pixels higher.
    int bottom = height() - margin;
    if (m_cancel) {
        const int h = m_cancel->sizeHint().height();
        m_cancel->setGeometry(margin, bottom - h, boxWidth, h);
        bottom -= h + margin;
    }
    if (m_choices) {
        // The height for the box width is preferred, so a wrapped multi-line title gets the height
        // it needs.
        const int h = m_choices->layout()->hasHeightForWidth()
                          ? m_choices->layout()->heightForWidth(boxWidth)
                          : m_choices->sizeHint().height();
        m_choices->setGeometry(margin, bottom - h, boxWidth, h);
    }
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool onPanel = (m_choices && m_choices->geometry().contains(at)) ||
                         (m_cancel && m_cancel->geometry().contains(at));
    // A release on the dimmed area cancels only when there is a cancel button; without one it does
    // nothing.
    if (!onPanel && cancelButtonIndex() >= 0)
        tapButton(cancelButtonIndex());
}

void ActionSheet::show(QWidget* host) {
    // A null host passes straight through to PopupPanel::show.
    PopupPanel::show(host ? host->window() : nullptr);
}

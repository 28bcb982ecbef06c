/*
 * Builds a hidden block of picture and text at construction and lays it out only in showOver, from
 * the view's current width and height; remove just hides it.
 */
#include "widgets/SPWEmptyListView.h"

#include "common/SPWPalette.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"

#include <QLabel>

SPWEmptyListView::SPWEmptyListView(const QString& text, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("emptyView"));
    // Taps reach the list beneath, so a pull still refreshes it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture = new QLabel(this);
    m_picture->setPixmap(ImageLibrary::pixmap(QStringLiteral("default-empty")));
    m_label = new Label(text, this);
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    m_label->setTextColor(SPWGreyText);
    m_label->setAlignment(Qt::AlignCenter);
    hide();
}

void SPWEmptyListView::showOver(QWidget* view) {
    if (!view)
        return;
    // Reparenting hides a widget in Qt, and the show() below undoes that.
    if (parentWidget() != view)
        setParent(view);
    const int width = view->width();
    const QSize picture = m_picture->pixmap().deviceIndependentSize().toSize();
    m_picture->setGeometry((width - picture.width()) / 2, 0, picture.width(), picture.height());
    const QSize text = m_label->sizeHint();
    m_label->setGeometry((width - text.width()) / 2, picture.height() + 20, text.width(),
                         text.height());
    // Example: a 120 by 100 picture in a 375-wide view sits at x 127, and the label at y 120. The
    // block's height ends at the label's bottom edge, and its top sits at half the leftover
    // height.
    const int height = m_label->geometry().bottom() + 1;
    setGeometry(0, (view->height() - height) / 2, width, height);
    show();
    raise();
}

void SPWEmptyListView::remove() {
    hide();
}

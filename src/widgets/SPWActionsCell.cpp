/*
 * Shows a row of action controls built from variant maps. A tap is reported through the callback
 * as the control's position in the list.
 */
#include "widgets/SPWActionsCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWActionControl.h"

#include <QVariantMap>

SPWActionsCell::SPWActionsCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWActionsCell"), parent) {
    m_actionView = new QWidget(this);
}

void SPWActionsCell::addActions(const QVariantList& actions) {
    // The previous controls are deleted before the new ones are built.
    qDeleteAll(m_actionControlArray);
    m_actionControlArray.clear();
    for (const QVariant& value : actions) {
        const QVariantMap action = value.toMap();
        auto* control = new SPWActionControl(QRectF(), m_actionView);
        // The index is looked up at tap time, so it follows the list as it stands then.
        control->addTouchUpInside([this, control] { controlAction(control); });
        const QPixmap pixmap =
            ImageLibrary::pixmap(action.value(QStringLiteral("image")).toString());
        control->updateControlWithImage(Image(pixmap.toImage(), pixmap.devicePixelRatio()),
                                        action.value(QStringLiteral("title")).toString());
        control->show();
        m_actionControlArray.append(control);
    }
    layoutSubviews();
}

void SPWActionsCell::controlAction(SPWActionControl* control) {
    const qsizetype index = m_actionControlArray.indexOf(control);
    // A control missing from the list, or an unset callback, makes the tap do nothing.
    if (index >= 0 && m_callback)
        m_callback(quint64(index));
}

void SPWActionsCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWActionsCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    ViewGeometry::setFrame(m_actionView, QRectF(0, 0, w, ViewGeometry::height(this)));
    const qsizetype n = m_actionControlArray.size();
    if (n == 0)
        return;
    // The spare width is shared equally, half a share at each end.
    const qreal gap = (w - ItemWidth * n) / n;
    // The controls are inset by ItemInset at the top and bottom.
    const qreal itemHeight = ViewGeometry::height(m_actionView) - 2 * ItemInset;
    for (qsizetype i = 0; i < n; ++i) {
        ViewGeometry::setFrame(
            m_actionControlArray.at(i),
            QRectF(gap / 2 + i * (gap + ItemWidth), ItemInset, ItemWidth, itemHeight));
    }
}

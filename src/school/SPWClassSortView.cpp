/*
 * Lays out one SPWSortOptionView per caption along a horizontally scrolling strip and routes each
 * option's tap to changeSort. changeSort updates the selection and direction, then reports the
 * option's position and direction to the handler if one is set. The first option starts selected.
 * Options are only appended during construction, so indexOf returns the same index the caption
 * had.
 */
#include "school/SPWClassSortView.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWSortOptionView.h"

namespace {
constexpr qreal OptionSpacing = 25;
}

SPWClassSortView::SPWClassSortView(const QStringList& captions, QWidget* parent)
    : QWidget(parent) {
    ViewGeometry::setFrame(this, QRectF(0, 0, 320, 45));
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_scrollView = new ScrollView(this);
    ViewGeometry::setFrame(m_scrollView, QRectF(0, 0, 320, 45));
    ViewGeometry::setBackgroundColor(m_scrollView, Qt::white);
    setupSortOptions(captions);
}

void SPWClassSortView::setupSortOptions(const QStringList& captions) {
    qreal x = 0;
    const qreal height = ViewGeometry::height(m_scrollView);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new SPWSortOptionView(captions.at(i), m_scrollView->contentView());
        ViewGeometry::setFrame(option, QRectF(x, 0, ViewGeometry::width(option), height));
        ViewGeometry::setTag(option, i);
        auto* tap = new TapGestureRecognizer(
            [this, option](TapGestureRecognizer*) { changeSort(option); }, option);
        tap->attach(option);
        m_options.append(option);
        // Options sit edge to edge with 25 between them and none after the last; widths 60, 50 and
        // 80 place them at 0, 85 and 160 and give a content width of 240.
        x += ViewGeometry::width(option) + (i + 1 < captions.size() ? OptionSpacing : 0);
    }
    m_scrollView->setContentSize(QSizeF(x, height));
    if (!m_options.isEmpty())
        m_options.first()->setSelected(true);
}

void SPWClassSortView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The strip fills the bar at any width.
    m_scrollView->setGeometry(rect());
}

void SPWClassSortView::changeSort(SPWSortOptionView* option) {
    if (option->isSelected()) {
        // Any direction other than 1 becomes 1, so repeated taps alternate 0 and 1.
        option->setDirection(option->direction() == 1 ? 0 : 1);
    } else {
        for (SPWSortOptionView* other : std::as_const(m_options))
            other->setSelected(false);
        option->setSelected(true);
    }
    callHandler(option);
}

void SPWClassSortView::callHandler(SPWSortOptionView* option) {
    if (m_changeSortHandler)
        m_changeSortHandler(int(m_options.indexOf(option)), option->direction());
}

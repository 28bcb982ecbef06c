/*
 * Base of the slide-up panels. The constructor keeps the panel hidden and puts a white back view,
 * holding the wheel, just below the frame's bottom; showing slides the back view up by its height,
 * and closing slides it back and then hides. Every slide bumps a generation number, and only the
 * newest slide's steps and completion act, so a quick show-close-show settles on the last call. A
 * process-wide list tracks the live panels for visiblePanels.
 */
#include "widgets/SPWPickerPanel.h"

#include "common/SPWPalette.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace {
QList<SPWPickerPanel*>& allPanels() {
    // Constructors fill it and destructors empty it, so it holds only live panels, in creation
    // order.
    static QList<SPWPickerPanel*> panels;
    return panels;
}
} // namespace

SPWPickerPanel::SPWPickerPanel(const QRectF& frame, qreal panelHeight, QWidget* parent)
    : QWidget(parent)
    , m_panelHeight(panelHeight)
    , m_panelTop(frame.height()) {
    allPanels().append(this);
    ViewGeometry::setFrame(this, frame);
    setHidden(true);

    m_pBackView = new QWidget(this);
    m_pBackView->setAutoFillBackground(true);
    QPalette palette = m_pBackView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_pBackView->setPalette(palette);
    ViewGeometry::setFrame(m_pBackView, QRectF(0, m_panelTop, frame.width(), panelHeight));

    m_pPickView = new PickerView(m_pBackView);
    // The panel answers the wheel's data and delegate calls itself; rowHeight fixes every row at
    // 40.
    m_pPickView->setDataSource(this);
    m_pPickView->setDelegate(this);
    m_pPickView->setShowsSelectionIndicator(true);
}

SPWPickerPanel::~SPWPickerPanel() {
    allPanels().removeOne(this);
}

QList<SPWPickerPanel*> SPWPickerPanel::visiblePanels() {
    QList<SPWPickerPanel*> result;
    for (SPWPickerPanel* panel : allPanels()) {
        // isVisibleTo the window also rules out a panel whose ancestor is hidden.
        if (!panel->isHidden() && panel->isVisibleTo(panel->window()))
            result.append(panel);
    }
    return result;
}

QString SPWPickerPanel::rowText(int number) {
    return number < 10 ? QStringLiteral("0%1").arg(number) : QString::number(number);
}

qint64 SPWPickerPanel::localMidnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Clock::timeZone()).toSecsSinceEpoch();
}

Button* SPWPickerPanel::makeTextButton(const QString& title, const QSizeF& size,
                                       const QPointF& centre) {
    auto* button = new Button(m_pBackView);
    button->setTitle(title);
    button->setTitleColor(Qt::black);
    QFont font = button->titleFont();
    font.setPixelSize(14);
    button->setTitleFont(font);
    // A centre of (40, 20) and a 60×40 size give (10, 0, 60, 40); buttons sit on the back view so
    // they slide with it.
    ViewGeometry::setFrame(button,
                           QRectF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0,
                                  size.width(), size.height()));
    return button;
}

Label* SPWPickerPanel::makeUnitLabel(const QString& text, const QRectF& frame) {
    auto* label = new Label(text, m_pPickView);
    label->setTextColor(Qt::gray);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Drags on the unit text still reach the wheel beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewGeometry::setFrame(label, frame);
    return label;
}

void SPWPickerPanel::ShowPickerView() {
    // Marked open before sliding, so a close that is still finishing sees it and leaves the panel
    // shown.
    m_open = true;
    setHidden(false);
    if (parentWidget())
        raise();
    slidePanel(-m_panelHeight, {});
}

void SPWPickerPanel::ClosePickerView() {
    m_open = false;
    QPointer<SPWPickerPanel> self(this);
    slidePanel(0, [self] {
        // Shown again while sliding down: the newer slide wins.
        if (self && !self->m_open)
            self->setHidden(true);
    });
}

void SPWPickerPanel::slidePanel(qreal translation, std::function<void()> done) {
    // Incremented first, so the closures of earlier slides now hold a stale number.
    const quint64 generation = ++m_slideGeneration;
    const qreal from = ViewGeometry::top(m_pBackView);
    const qreal to = m_panelTop + translation;
    const int msec = Animation::scaledMilliseconds(SlideSeconds);
    // When the scaled duration is zero or less, or nothing moves, the panel jumps. done still runs
    // on a later event-loop turn, so callers always get it asynchronously.
    if (msec <= 0 || from == to) {
        ViewGeometry::setTop(m_pBackView, to);
        Animation::afterDelay(
            0,
            [this, generation, done] {
                if (generation == m_slideGeneration && done)
                    done();
            },
            this);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(msec);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, generation](const QVariant& v) {
                // A superseded animation runs on but moves nothing.
                if (generation == m_slideGeneration)
                    ViewGeometry::setTop(m_pBackView, v.toReal());
            });
    connect(animation, &QVariantAnimation::finished, this, [this, generation, done] {
        if (generation == m_slideGeneration && done)
            done();
    });
    // The animation deletes itself once stopped.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SPWPickerPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole frame is dimmed; the white back view paints over its part.
    painter.fillRect(rect(), SPWPanelDimming);
}

void SPWPickerPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Only the dimmed area: a tap that misses a button on the white panel must not close it.
    if (event->button() == Qt::LeftButton &&
        !m_pBackView->geometry().contains(event->position().toPoint())) {
        ClosePickerView();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

/*
 * Lays a widget over a whole host view that either dims it with a spinner box (progress) or shows
 * a short-lived text plate (toast). The public calls capture the host in a QPointer and post a
 * lambda to the application object's queue. When it runs, the lambda drops the call if a given
 * host has died, then the *Now functions resolve nullptr to the app window and build the overlay.
 * The overlay parents itself to the host, follows the host's resizes through an event filter and
 * raises itself on top. Toasts are logged in a shared list capped at maxRecent and taken down by a
 * single-shot timer; removal detaches the filter, hides the overlay and deletes it later.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {
// Not const, unlike its neighbours: setToastDurationMs rewrites it, and showToastNow reads it when
// each toast starts.
int toastDuration = 2000;
constexpr int maxRecent = 50;
constexpr qreal boxMargin = 20;
constexpr qreal indicatorSize = 37;
constexpr int spinnerSpokes = 12;
constexpr int spinIntervalMs = 80;

// A function-local static, built on first use, holds the toast history that showToastNow,
// recentToasts and clearRecentToasts share.
QStringList& recent() {
    static QStringList messages;
    return messages;
}

QColor toastPlateColor() {
    return QColor(51, 51, 51);
}

QFont toastFont() {
    QFont font;
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

QFont progressFont() {
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// Posts to the main thread's event queue: one queue, so the calls keep their order whichever
// thread made them, and even a call from the main thread runs on a later turn.
void enqueue(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
} // namespace

// The host must be non-null, since the overlay becomes its child and copies its rect; callers pass
// resolve()'s answer. The spin timer exists only for progress with animations on (durationFactor
// above 0); otherwise the spinner is painted still at step 0.
ProgressOverlay::ProgressOverlay(QWidget* host, Mode mode, QString text)
    : QWidget(host)
    , m_mode(mode)
    , m_text(std::move(text))
    , m_host(host) {
    setObjectName(mode == Mode::Toast ? QStringLiteral("toast") : QStringLiteral("progress"));
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    if (mode == Mode::Progress && Animation::durationFactor() > 0) {
        m_spinTimer = Timer::create(this);
        connect(m_spinTimer, &Timer::timeout, this, [this] {
            // The step runs 0 to 11, so at 80 ms a full turn of the bright spoke takes 960 ms.
            m_spinStep = (m_spinStep + 1) % spinnerSpokes;
            update();
        });
        m_spinTimer->start(spinIntervalMs);
    }
    show();
    // Raising puts a newer overlay above the host's other children, earlier overlays included.
    raise();
}

QWidget* ProgressOverlay::resolve(QWidget* host) {
    return host ? host : Application::shared()->window();
}

void ProgressOverlay::showProgress(QWidget* host, const QString& text) {
    // The flag tells "no host, use the window" apart from "host given but destroyed before the
    // queued call runs": in the second case the QPointer reads null and the call is dropped
    // instead of landing on the window.
    const bool toWindow = !host;
    QPointer<QWidget> guarded(host);
    enqueue([guarded, toWindow, text] {
        if (guarded || toWindow)
            showProgressNow(guarded, text);
    });
}

void ProgressOverlay::showToast(const QString& message, QWidget* host) {
    const bool toWindow = !host;
    QPointer<QWidget> guarded(host);
    enqueue([guarded, toWindow, message] {
        if (guarded || toWindow)
            showToastNow(message, guarded);
    });
}

void ProgressOverlay::hide(QWidget* host) {
    const bool toWindow = !host;
    QPointer<QWidget> guarded(host);
    enqueue([guarded, toWindow] {
        if (guarded || toWindow)
            hideNow(guarded);
    });
}

// Each call stacks a new overlay; a progress already on the host is neither reused nor replaced.
ProgressOverlay* ProgressOverlay::showProgressNow(QWidget* host, const QString& text) {
    return new ProgressOverlay(resolve(host), Mode::Progress, text);
}

ProgressOverlay* ProgressOverlay::showToastNow(const QString& message, QWidget* host) {
    auto* overlay = new ProgressOverlay(resolve(host), Mode::Toast, message);
    recent().append(message);
    // Trims from the front: with 50 messages held, the 51st append drops the oldest, leaving 50.
    while (recent().size() > maxRecent)
        recent().removeFirst();
    // The duration is read here, so a later setToastDurationMs does not change a toast already up.
    Timer::singleShot(toastDuration, overlay, [overlay] { overlay->removeFromHost(); });
    return overlay;
}

void ProgressOverlay::hideNow(QWidget* host) {
    for (ProgressOverlay* overlay : overlays(host))
        overlay->removeFromHost();
}

int ProgressOverlay::toastDurationMs() {
    return toastDuration;
}

void ProgressOverlay::setToastDurationMs(int msec) {
    // A negative value is stored as 0, e.g. -5 becomes 0.
    toastDuration = std::max(0, msec);
}

// Only direct children count, so overlays on a widget inside the host are missed. The visibility
// test skips overlays already hidden by removeFromHost, which stay children until deleteLater
// runs.
QList<ProgressOverlay*> ProgressOverlay::overlays(QWidget* host) {
    QList<ProgressOverlay*> result;
    for (ProgressOverlay* overlay :
         resolve(host)->findChildren<ProgressOverlay*>(Qt::FindDirectChildrenOnly))
        if (overlay->isVisibleTo(overlay->parentWidget()))
            result.append(overlay);
    return result;
}

bool ProgressOverlay::isProgressVisible(QWidget* host) {
    for (ProgressOverlay* overlay : overlays(host))
        if (overlay->mode() == Mode::Progress)
            return true;
    return false;
}

QStringList ProgressOverlay::recentToasts() {
    return recent();
}

void ProgressOverlay::clearRecentToasts() {
    recent().clear();
}

void ProgressOverlay::removeWhenGone(const QObject* owner) {
    connect(owner, &QObject::destroyed, this, [this] { removeFromHost(); });
}

// m_host is a QPointer, so it reads null once the host is gone and the filter removal is skipped.
void ProgressOverlay::removeFromHost() {
    if (m_host)
        m_host->removeEventFilter(this);
    QWidget::hide();
    deleteLater();
}

// The base result is returned, so the host still gets its own resize.
bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

// Accepting stops the press at a progress overlay; for a toast the base handler ignores the event,
// which Qt then passes to the parent widgets.
void ProgressOverlay::mousePressEvent(QMouseEvent* event) {
    if (m_mode == Mode::Progress)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ProgressOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (m_mode == Mode::Progress)
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}

void ProgressOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_mode == Mode::Progress)
        event->accept();
    else
        QWidget::mouseDoubleClickEvent(event);
}

QRectF ProgressOverlay::boxRect() const {
    // With a 300 px wide overlay, text may take 300 - 80 = 220 px.
    const qreal maxTextWidth = width() - 4 * boxMargin;
    QSizeF content;
    if (m_mode == Mode::Progress) {
        content = QSizeF(indicatorSize, indicatorSize);
        if (!m_text.isEmpty()) {
            const QFontMetricsF metrics(progressFont());
            content.setWidth(std::max(content.width(),
                                      std::min(maxTextWidth, metrics.horizontalAdvance(m_text))));
            // For example, text 200 px wide in a 300 px overlay gives content width max(37,
            // min(220, 200)) = 200, and height 37 + 4 + the font's line height.
            content.rheight() += 4 + metrics.height();
        }
    } else {
        const QFontMetricsF metrics(toastFont());
        const QRectF text = metrics.boundingRect(QRectF(0, 0, maxTextWidth, 10000),
                                                 Qt::TextWordWrap | Qt::AlignCenter, m_text);
        content = text.size();
    }
    QSizeF box = content + QSizeF(2 * boxMargin, 2 * boxMargin);
    // Square-ish at least, as the overlay's own minimum for an indicator.
    if (m_mode == Mode::Progress)
        box = box.expandedTo(QSizeF(box.height(), box.height()));
    return QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
}

void ProgressOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    painter.setPen(Qt::NoPen);
    // A toast sits over whatever the screen shows, text included: an opaque plate keeps it
    // readable; the progress box stays translucent over the dimmed screen.
    painter.setBrush(m_mode == Mode::Toast ? toastPlateColor() : QColor(0, 0, 0, 204));
    painter.drawRoundedRect(box, 10, 10);

    const QRectF content = box.adjusted(boxMargin, boxMargin, -boxMargin, -boxMargin);
    painter.setPen(Qt::white);
    if (m_mode == Mode::Toast) {
        painter.setFont(toastFont());
        painter.drawText(content, Qt::TextWordWrap | Qt::AlignCenter, m_text);
        return;
    }
    // The spinner centre is the box's horizontal centre and half an indicator below the content
    // top.
    const QPointF centre(box.center().x(), content.top() + indicatorSize / 2);
    for (int i = 0; i < spinnerSpokes; ++i) {
        QColor spoke = Qt::white;
        // Spoke i gets alpha 0.25 + 0.75 * ((12 + i - step) % 12) / 11: at step 3, spoke 2 reaches
        // 1.0, spoke 3 drops to 0.25 and spoke 4 gets about 0.32, so the brightest spoke sits just
        // behind the step.
        spoke.setAlphaF(float(0.25 + 0.75 * ((spinnerSpokes + i - m_spinStep) % spinnerSpokes) /
                                         (spinnerSpokes - 1)));
        painter.save();
        painter.translate(centre);
        painter.rotate(360.0 * i / spinnerSpokes);
        painter.setPen(QPen(spoke, 3.5, Qt::SolidLine, Qt::RoundCap));
        // Each spoke runs from 2 px inside the 18.5 px radius in to a quarter of the indicator
        // size, 9.25 px.
        painter.drawLine(QPointF(0, -indicatorSize / 2 + 2), QPointF(0, -indicatorSize / 4));
        painter.restore();
    }
    if (!m_text.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(progressFont());
        // The text starts 4 px below the indicator, matching the 4 px that boxRect adds to the
        // height.
        painter.drawText(QRectF(content.left(), content.top() + indicatorSize + 4, content.width(),
                                content.bottom() - content.top() - indicatorSize - 4),
                         Qt::AlignHCenter | Qt::AlignTop, m_text);
    }
}

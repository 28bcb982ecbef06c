/*
 * Draws the navigation bar and keeps its child widgets in step with one NavigationItem. setTopItem
 * connects the item's changed signal to rebuild(). rebuild() discards the old item widgets, makes
 * new ones with makeItemWidget(), picks the title label or the title view, and decides whether the
 * back button shows. relayout() then places everything. Appearance setters either only repaint,
 * when paintEvent reads the value directly, or go through setAppearance(), which re-tints the back
 * indicator and rebuilds the item buttons with the new colours.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"

#include <QPainter>

namespace {
// Black at alpha 77 of 255, about 30% opacity, used for the default hairline when no shadow image
// is set.
const QColor defaultShadowColor(0, 0, 0, 77);
// Padding on each side of the back indicator: relayout() makes the back button 2 × 8 plus the
// indicator's width wide, so a 22-point indicator gives ceil(38) = 38.
constexpr qreal backIndicatorLeft = 8;

// The 16-pixel font every title or image item button gets; the bar's title uses the appearance's
// titleFont instead.
QFont itemFont() {
    QFont font;
    font.setPixelSize(16);
    return font;
}
} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
    , m_appearance(NavigationBarAppearance::global())
    , m_titleLabel(new Label(this))
    , m_backButton(new Button(this)) {
    // Qt must not assume paintEvent covers every pixel, because a translucent bar paints its
    // colour at 0.85 alpha.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Full screen width and the fixed 64-point height (20-point status strip plus 44-point bar).
    resize(int(ScreenMetrics::width()), totalHeight);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // relayout() gives the title its place; a size of its own now keeps showing it from first
    // measuring its text, which loads the title's font even on a bar that stays hidden.
    m_titleLabel->setGeometry(0, statusBarHeight, width(), barHeight);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_backButton->setObjectName(QStringLiteral("navigationBack"));
    // The back button stays hidden until rebuild() finds a screen below the top; its tap only
    // emits backTapped, which the owner turns into a pop.
    m_backButton->hide();
    m_backButton->addTouchUpInside([this] { Q_EMIT backTapped(); });
    // Applies the copied global look; this also runs rebuild(), which with no item yet clears the
    // title and hides the back button.
    setAppearance(m_appearance);
}

// Order matters: label font and colour first, then the back image rendered with the new tint, then
// rebuild() so item buttons are recreated with the new tint, then a repaint for the background.
void NavigationBar::setAppearance(const NavigationBarAppearance& appearance) {
    m_appearance = appearance;
    m_titleLabel->setFont(m_appearance.titleFont);
    m_titleLabel->setTextColor(m_appearance.titleColor);
    m_backButton->setImage(renderedBackIndicator());
    rebuild();
    update();
}

// Background, translucency and shadow are read only by paintEvent, so these three setters just
// repaint.
void NavigationBar::setTranslucent(bool translucent) {
    m_appearance.translucent = translucent;
    update();
}

void NavigationBar::setBackgroundImage(const QPixmap& image) {
    m_appearance.backgroundImage = image;
    update();
}

void NavigationBar::setShadowImage(const QPixmap& image) {
    m_appearance.shadowImage = image;
    update();
}

// The indicator and mask change the rendered back image, so this goes through the full
// setAppearance() path.
void NavigationBar::setBackIndicator(const QPixmap& image, const QPixmap& mask) {
    m_appearance.backIndicatorImage = image;
    m_appearance.backIndicatorMask = mask;
    setAppearance(m_appearance);
}

// Item buttons copy the tint when they are made, so the tint change needs the rebuild that
// setAppearance() runs.
void NavigationBar::setTintColor(const QColor& color) {
    m_appearance.tintColor = color;
    setAppearance(m_appearance);
}

void NavigationBar::setTitleColor(const QColor& color) {
    m_appearance.titleColor = color;
    setAppearance(m_appearance);
}

// Falls back to the library's "nav_back" image when no indicator is set. The source is drawn
// first. SourceIn then keeps its alpha but replaces every colour with the tint, and DestinationIn
// multiplies the result's alpha by the mask's alpha. The copied device pixel ratio and the
// device-independent target rect keep the result at the source's logical size.
QPixmap NavigationBar::renderedBackIndicator() const {
    const QPixmap source = m_appearance.backIndicatorImage.isNull()
                               ? ImageLibrary::pixmap(QStringLiteral("nav_back"))
                               : m_appearance.backIndicatorImage;
    // The indicator is a template: its shape, in the bar's tint.
    QPixmap tinted(source.size());
    tinted.setDevicePixelRatio(source.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    const QRectF target(QPointF(0, 0), source.deviceIndependentSize());
    painter.drawPixmap(target, source, QRectF(source.rect()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(target, m_appearance.tintColor);
    if (!m_appearance.backIndicatorMask.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawPixmap(target, m_appearance.backIndicatorMask,
                           QRectF(m_appearance.backIndicatorMask.rect()));
    }
    painter.end();
    return tinted;
}

// Connections are only swapped when the item actually changes, so repeated calls with the same
// item don't add duplicate rebuild connections. rebuild() still always runs, because canGoBack may
// have changed.
void NavigationBar::setTopItem(NavigationItem* item, bool canGoBack) {
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, nullptr, this, nullptr);
        m_item = item;
        if (m_item)
            connect(m_item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_canGoBack = canGoBack;
    rebuild();
}

// Empty while a title view replaces the label. isVisibleTo(this) judges visibility relative to the
// bar, so this works even when the bar itself is not shown.
QString NavigationBar::displayedTitle() const {
    return m_titleLabel->isVisibleTo(this) ? m_titleLabel->text() : QString();
}

bool NavigationBar::isBackButtonVisible() const {
    return m_backButton->isVisibleTo(this);
}

// Fixed spaces, and custom-view items with no view, are stored with a null widget, so they also
// return nullptr.
QWidget* NavigationBar::widgetForItem(const BarButtonItem* item) const {
    for (const auto& side : {m_left, m_right})
        for (const auto& [barItem, widget] : side)
            if (barItem == item)
                return widget;
    return nullptr;
}

// A FixedSpace gets no widget; relayout() just advances by item->width(). A CustomView item's own
// view is reparented into the bar rather than copied.
QWidget* NavigationBar::makeItemWidget(BarButtonItem* item) {
    switch (item->kind()) {
    case BarButtonItem::Kind::FixedSpace:
        return nullptr;
    case BarButtonItem::Kind::CustomView: {
        QWidget* view = item->customView();
        if (view) {
            view->setParent(this);
            view->show();
        }
        return view;
    }
    case BarButtonItem::Kind::Title:
    case BarButtonItem::Kind::Image: {
        auto* button = new Button(this);
        button->setTitleFont(itemFont());
        // An item's own valid tint wins over the bar's; the disabled state uses the same colour at
        // 35% alpha.
        const QColor tint =
            item->tintColor().isValid() ? item->tintColor() : m_appearance.tintColor;
        button->setTitleColor(tint);
        QColor disabled = tint;
        disabled.setAlphaF(0.35f);
        button->setTitleColor(disabled, Button::State::Disabled);
        if (item->kind() == BarButtonItem::Kind::Title)
            button->setTitle(item->title());
        else
            button->setImage(item->image());
        button->setEnabled(item->isEnabled());
        // The button may outlive its item, since old buttons are only deleted later, so a tap
        // after the item is gone does nothing.
        QPointer<BarButtonItem> guarded(item);
        button->addTouchUpInside([guarded] {
            if (guarded)
                guarded->trigger();
        });
        button->show();
        return button;
    }
    }
    // Reached only for a kind value outside the listed cases.
    return nullptr;
}

void NavigationBar::rebuild() {
    // Item widgets may be rebuilt from inside their own tap; hide now, delete later.
    for (auto* side : {&m_left, &m_right}) {
        for (auto& [item, widget] : *side) {
            if (!widget)
                continue;
            widget->hide();
            // Custom views are only detached, not deleted, because the same item hands the same
            // view back to the next rebuild. Button widgets are bar-made and go away.
            if (item && item->kind() == BarButtonItem::Kind::CustomView)
                widget->setParent(nullptr);
            else
                widget->deleteLater();
        }
        side->clear();
    }
    // An unchanged title view stays parented to the bar; otherwise it is detached, because it
    // belongs to the item.
    if (m_titleView && (!m_item || m_item->titleView() != m_titleView)) {
        m_titleView->hide();
        m_titleView->setParent(nullptr);
        m_titleView = nullptr;
    }

    if (m_item) {
        for (BarButtonItem* item : m_item->leftBarButtonItems())
            m_left.append({item, makeItemWidget(item)});
        for (BarButtonItem* item : m_item->rightBarButtonItems())
            m_right.append({item, makeItemWidget(item)});
        if (QWidget* titleView = m_item->titleView()) {
            m_titleView = titleView;
            titleView->setParent(this);
            titleView->show();
        }
        m_titleLabel->setText(m_item->title());
    } else {
        m_titleLabel->clear();
    }
    // The label keeps the title text even while hidden behind a title view.
    m_titleLabel->setVisible(!m_titleView);
    // The back button needs a screen below the top, an item, no left items, and hidesBackButton
    // off.
    const bool showBack = m_canGoBack && m_item && m_item->leftBarButtonItems().isEmpty() &&
                          !m_item->hidesBackButton();
    m_backButton->setVisible(showBack);
    relayout();
}

// place() centres each widget vertically in the 44-point bar below the status strip, with its
// height clamped to 1…44. For example, a hint height of 30 gives y = 20 + (44 − 30) / 2 = 27.
void NavigationBar::relayout() {
    const int top = statusBarHeight;
    auto place = [&](QWidget* widget, qreal x, qreal width) {
        const QSize hint = widget->sizeHint().isValid() ? widget->sizeHint() : widget->size();
        const int height = std::min(barHeight, std::max(hint.height(), 1));
        widget->setGeometry(int(std::lround(x)), top + (barHeight - height) / 2,
                            int(std::lround(width)), height);
    };

    qreal leftEdge = 0;
    // A visible back button takes the whole left side, so left items are laid out only when it is
    // hidden.
    if (m_backButton->isVisibleTo(this)) {
        const QSizeF indicator = m_backButton->image().deviceIndependentSize();
        const int width = int(std::ceil(backIndicatorLeft * 2 + indicator.width()));
        m_backButton->setGeometry(0, top, width, barHeight);
        leftEdge = width;
    } else {
        // Left items run rightwards from the 16-point margin; each widget adds its width plus 8
        // spacing, and fixed spaces add their own width.
        qreal x = edgeMargin;
        for (const auto& [item, widget] : m_left) {
            if (!item)
                continue;
            if (item->kind() == BarButtonItem::Kind::FixedSpace) {
                x += item->width();
                continue;
            }
            if (!widget)
                continue;
            const qreal width =
                widget->sizeHint().isValid() ? widget->sizeHint().width() : widget->width();
            place(widget, x, width);
            x += width + itemSpacing;
        }
        leftEdge = x;
    }

    // Right items are laid out leftwards from the right margin, so the first item in the list is
    // the rightmost.
    qreal x = width() - edgeMargin;
    for (const auto& [item, widget] : m_right) {
        if (!item)
            continue;
        if (item->kind() == BarButtonItem::Kind::FixedSpace) {
            x -= item->width();
            continue;
        }
        if (!widget)
            continue;
        const qreal w = widget->sizeHint().isValid() ? widget->sizeHint().width() : widget->width();
        x -= w;
        place(widget, x, w);
        x -= itemSpacing;
    }
    const qreal rightEdge = x;

    // The title stays centred on the bar while it fits between the items.
    const qreal room =
        std::max<qreal>(0, std::min(width() / 2.0 - leftEdge, rightEdge - width() / 2.0));
    // A title view keeps its hint size but is never wider than the centred room nor taller than
    // the bar.
    if (m_titleView) {
        const QSize hint =
            m_titleView->sizeHint().isValid() ? m_titleView->sizeHint() : m_titleView->size();
        const int w = int(std::min<qreal>(hint.width(), room * 2));
        const int h = std::min(barHeight, hint.height());
        m_titleView->setGeometry((width() - w) / 2, top + (barHeight - h) / 2, w, h);
    }
    // Room is half the width on the tighter side. Example: width 375, leftEdge 38, rightEdge 321
    // gives room = min(149.5, 133.5) = 133.5, so the label is 267 wide at x = 54.
    const int titleWidth = int(room * 2);
    m_titleLabel->setGeometry((width() - titleWidth) / 2, top, titleWidth, barHeight);
}

// Width changes from the controller's setGeometry land here and re-place every widget.
void NavigationBar::resizeEvent(QResizeEvent*) {
    relayout();
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect bar(0, 0, width(), totalHeight);
    // A background image is stretched over the whole 64-point rect, status strip included;
    // otherwise the bar colour fills it.
    if (!m_appearance.backgroundImage.isNull()) {
        painter.drawPixmap(bar, m_appearance.backgroundImage);
    } else {
        QColor color = m_appearance.barColor;
        if (m_appearance.translucent)
            color.setAlphaF(0.85f);
        painter.fillRect(bar, color);
    }
    // An unset shadow draws a 0.5-point antialiased line. A set but null image draws nothing. Any
    // other image is stretched along the bottom edge at its own logical height.
    if (!m_appearance.shadowImage) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, totalHeight - 0.5, width(), 0.5), defaultShadowColor);
    } else if (!m_appearance.shadowImage->isNull()) {
        const QPixmap& shadow = *m_appearance.shadowImage;
        const qreal h = shadow.deviceIndependentSize().height();
        painter.drawPixmap(QRectF(0, totalHeight - h, width(), h), shadow, QRectF(shadow.rect()));
    }
}

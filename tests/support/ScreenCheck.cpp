#include "support/ScreenCheck.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <optional>

namespace {
double luminance(const QColor& color) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// What of a view the window shows. `frame` is cut by the view, the window and every view that
// holds it but those that scroll, and across by those only up to the nearest list or page that
// scrolls (what runs past a list's foot, or the window's, is scrolled to); `shown` is cut by
// every view and the window: what a list or a page has scrolled away is not a fault of the text.
struct Clip {
    QRectF frame;
    QRectF shown;
    bool scrolls = false; // inside a list or a page that scrolls
};
Clip clipOf(const QWidget* view, const QWidget* window) {
    const QRectF own(view->mapTo(window, QPointF()), view->size());
    Clip clip{own, own & QRectF(window->rect())};
    const auto cut = [&](const QRectF& area) {
        // Across always; down only while no list scrolls the view.
        clip.frame.setLeft(std::max(clip.frame.left(), area.left()));
        clip.frame.setRight(std::min(clip.frame.right(), area.right()));
        if (!clip.scrolls) {
            clip.frame.setTop(std::max(clip.frame.top(), area.top()));
            clip.frame.setBottom(std::min(clip.frame.bottom(), area.bottom()));
        }
    };
    for (const QWidget* holder = view->parentWidget(); holder && holder != window;
         holder = holder->parentWidget()) {
        const QRectF area(holder->mapTo(window, QPointF()), holder->size());
        clip.shown &= area;
        if (qobject_cast<const ScrollView*>(holder))
            clip.scrolls = true;
        else
            cut(area);
    }
    cut(QRectF(window->rect()));
    return clip;
}

// Whether `top` is drawn after `below` (neither holds the other): the later of their branches
// where they meet.
bool drawnAbove(const QWidget* top, const QWidget* below) {
    QList<const QWidget*> a;
    QList<const QWidget*> b;
    for (const QWidget* w = top; w; w = w->parentWidget())
        a.prepend(w);
    for (const QWidget* w = below; w; w = w->parentWidget())
        b.prepend(w);
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    if (i == 0 || i >= a.size() || i >= b.size())
        return false;
    const QObjectList& siblings = a.at(i - 1)->children();
    return siblings.indexOf(a.at(i)) > siblings.indexOf(b.at(i));
}

// Whether a list or a page that scrolls `view` does not scroll `other`.
bool scrolledApart(const QWidget* view, const QWidget* other) {
    for (const QWidget* holder = view->parentWidget(); holder; holder = holder->parentWidget()) {
        if (qobject_cast<const ScrollView*>(holder) && !holder->isAncestorOf(other))
            return true;
    }
    return false;
}

// A picture this small beside a text is a mark of it (a fever, an unread star), not a photo.
constexpr int MarkSide = 32;

// Where the label's text is drawn, in the label's coordinates.
QRect textArea(const QLabel* label) {
    const QRect inside = label->contentsRect();
    if (label->wordWrap())
        return inside;
    const QFontMetrics metrics(label->font());
    QRect text(QPoint(), QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
    text = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text.size(), inside);
    return text.intersected(inside);
}
} // namespace

namespace ScreenCheck {

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage render() {
    Window* window = Application::shared()->window();
    if (!window->isVisible()) {
        Application::shared()->makeKeyAndVisible();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("ScreenCheck: the window is not exposed");
    }
    // Nothing else runs meanwhile: a screen about to replace itself is drawn as it is now.
    constexpr qreal Scale = 2;
    QImage image(window->size() * Scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(Scale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        window->render(&painter);
    }
    image.setDevicePixelRatio(1);
    return image;
}

bool capture(const QString& name) {
    const QString folder = qEnvironmentVariable("SPW_SCREENS_DIR");
    if (folder.isEmpty())
        return true;
    return QDir().mkpath(folder) && render().save(QDir(folder).filePath(name + ".png"));
}

QStringList unreadableTexts(QWidget* view, double minimum) {
    // The check is of the settled screen: a progress indicator still fading out would stand in
    // front of the texts (its hiding is queued behind the reply that ended the wait).
    QStringList unreadable;
    if (!QTest::qWaitFor([] { return !progressShowing(); }, 30000))
        unreadable.append(QStringLiteral("a progress indicator that did not go"));
    QWidget* top = view->window();
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(top) || label->text().isEmpty())
            continue;
        const QColor ink = label->palette().color(label->foregroundRole());
        const QRect area = textArea(label);
        if (area.isEmpty())
            continue;
        // What lies behind the text: the window drawn without the label.
        const QRect onTop(label->mapTo(top, area.topLeft()), area.size());
        label->hide();
        const QImage behind = top->grab(onTop).toImage();
        label->show();
        double worst = 21;
        for (int y = 0; y < behind.height(); ++y)
            for (int x = 0; x < behind.width(); ++x)
                worst = std::min(worst, contrast(ink, QColor(behind.pixel(x, y))));
        if (worst < minimum)
            unreadable.append(QStringLiteral("%1 \"%2\": %3")
                                  .arg(label->objectName(), label->text())
                                  .arg(worst, 0, 'f', 2));
    }
    // QCOMPARE on lists of different sizes names only the sizes; the log says which text failed.
    for (const QString& entry : unreadable)
        qWarning("unreadable text: %s", qPrintable(entry));
    return unreadable;
}

QStringList crowdedTexts(QWidget* window) {
    struct Shown {
        const QWidget* view;
        QString name;
        QRectF box; // the part of the text the window shows, in its coordinates
    };
    const auto name = [](const QLabel* label) {
        return QStringLiteral("%1 \"%2\"").arg(label->objectName(), label->text());
    };
    QStringList faults;
    QList<Shown> texts;
    // A text's box against what the window lets it show: cut at its start (running out of its
    // view, or out of what holds the view, on its leading side, or out of a wrapping label at
    // the top), cut at its end without "…" (out of its view or what holds it, on the trailing
    // side or at the foot), or left without room to be drawn at all.
    const auto judge = [&](const QWidget* view, const QString& what, QRectF box, bool wraps,
                           qreal lineHeight) {
        const QPointF origin = view->mapTo(window, QPointF());
        box.translate(origin);
        const Clip clip = clipOf(view, window);
        if (clip.shown.isEmpty() || !box.intersects(clip.shown.adjusted(-1, -1, 1, 1)))
            return;
        const QRectF own(origin, view->size());
        if ((box.left() < clip.shown.left() - 1 && box.right() > clip.shown.left()) ||
            (wraps && box.top() < own.top() - 1))
            faults.append(QStringLiteral("cut at its start: %1 (text at %2,%3, shown from %4,%5)")
                              .arg(what)
                              .arg(box.left())
                              .arg(box.top())
                              .arg(clip.shown.left())
                              .arg(own.top()));
        // A line is allowed the room above and below its glyphs that its height leaves.
        const qreal slack = std::max<qreal>(1, lineHeight / 4);
        if (box.right() > clip.frame.right() + 1 || box.bottom() > clip.frame.bottom() + slack)
            faults.append(QStringLiteral("cut at its end: %1 (text to %2,%3, shown to %4,%5)")
                              .arg(what)
                              .arg(box.right())
                              .arg(box.bottom())
                              .arg(clip.frame.right())
                              .arg(clip.frame.bottom()));
        texts.append({view, what, box & clip.shown});
    };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const auto* ours = qobject_cast<const Label*>(label);
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        QRectF box;
        if (label->width() < 1 || label->height() < 1 ||
            (ours && ours->shownText().trimmed() == QStringLiteral("…"))) {
            // Only where what holds it is in view.
            QWidget* holder = label->parentWidget();
            const QRectF around =
                holder == window ? QRectF(window->rect()) : clipOf(holder, window).shown;
            if (around.contains(label->mapTo(window, QPointF())))
                faults.append(QStringLiteral("no room to be drawn: %1 (%2×%3)")
                                  .arg(name(label))
                                  .arg(label->width())
                                  .arg(label->height()));
            continue;
        }
        if (ours) {
            box = ours->textRect();
        } else if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            if (label->wordWrap())
                document.setTextWidth(label->contentsRect().width());
            box = QStyle::alignedRect(
                Qt::LeftToRight, label->alignment(),
                QSizeF(document.idealWidth(), document.size().height()).toSize(),
                label->contentsRect());
        } else {
            box = QFontMetricsF(label->font())
                      .boundingRect(label->contentsRect(), flags, label->text());
        }
        judge(label, name(label), box, label->wordWrap(),
              QFontMetricsF(ours ? ours->displayFont() : label->font()).height());
    }
    for (Button* button : window->findChildren<Button*>()) {
        const QString title = button->shownTitle();
        if (!button->isVisibleTo(window) || title.isEmpty())
            continue;
        judge(button, QStringLiteral("%1 \"%2\"").arg(button->objectName(), button->currentTitle()),
              button->titleRect(), false, QFontMetricsF(button->titleFont()).height());
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts.at(i).box & texts.at(j).box;
            if (both.width() > 1 && both.height() > 1 &&
                !scrolledApart(texts.at(i).view, texts.at(j).view) &&
                !scrolledApart(texts.at(j).view, texts.at(i).view))
                faults.append(QStringLiteral("%1 over %2").arg(texts.at(i).name, texts.at(j).name));
        }
    }
    // A text or a mark (a small picture beside a name) that a button draws over.
    QList<Shown> marks;
    for (const Shown& text : texts) {
        if (qobject_cast<const QLabel*>(text.view))
            marks.append(text);
    }
    for (ImageView* mark : window->findChildren<ImageView*>()) {
        if (!mark->isVisibleTo(window) || mark->image().isNull() || mark->width() > MarkSide ||
            mark->height() > MarkSide)
            continue;
        marks.append(
            {mark, QStringLiteral("mark %1").arg(mark->objectName()), clipOf(mark, window).shown});
    }
    for (Button* button : window->findChildren<Button*>()) {
        if (!button->isVisibleTo(window))
            continue;
        const QPointF origin = button->mapTo(window, QPointF());
        const QRectF shown = clipOf(button, window).shown;
        QList<QRectF> drawn;
        if (!button->backgroundImage(button->currentState()).isNull() ||
            button->autoFillBackground()) {
            drawn.append(shown);
        } else {
            drawn.append(button->titleRect().translated(origin) & shown);
            drawn.append(button->imageRect().translated(origin) & shown);
        }
        for (const Shown& mark : std::as_const(marks)) {
            // A list scrolls its rows under a button that floats over it.
            if (!drawnAbove(button, mark.view) || scrolledApart(mark.view, button))
                continue;
            for (const QRectF& part : std::as_const(drawn)) {
                const QRectF both = part & mark.box;
                if (both.width() > 1 && both.height() > 1) {
                    faults.append(
                        QStringLiteral("under a button: %1 under %2 \"%3\"")
                            .arg(mark.name, button->objectName(), button->currentTitle()));
                    break;
                }
            }
        }
    }
    // A field that is not being edited shows the start of its text, as a phone's does.
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(window) || field->hasFocus() || field->cursorPosition() == 0)
            continue;
        if (const auto* ours = qobject_cast<const TextField*>(field); ours && ours->isEditing())
            continue;
        const QMargins margins = field->textMargins();
        const qreal room = field->contentsRect().width() - margins.left() - margins.right();
        if (QFontMetricsF(field->font()).horizontalAdvance(field->displayText()) > room - 4)
            faults.append(QStringLiteral("shows its end, not editing: %1 \"%2\"")
                              .arg(field->objectName(), field->text()));
    }
    for (const QString& fault : faults)
        qWarning("crowded text: %s", qPrintable(fault));
    return faults;
}

bool progressShowing() {
    for (ProgressOverlay* overlay :
         Application::shared()->window()->findChildren<ProgressOverlay*>()) {
        if (overlay->mode() == ProgressOverlay::Mode::Progress &&
            overlay->isVisibleTo(overlay->parentWidget()))
            return true;
    }
    return false;
}

namespace {
// Scrolls `list` as far down as it goes; where the bottom of its last row then lies in the
// window, or none when the list has no rows.
std::optional<qreal> lastRowBottomScrolledDown(TableView* list) {
    int section = list->numberOfSections() - 1;
    while (section >= 0 && list->numberOfRows(section) == 0)
        --section;
    if (section < 0)
        return std::nullopt;
    // Reaching the end may bring a further page, whose reply can be handled while the list
    // settles: scroll again to the end it then has, until no page comes meanwhile.
    for (int pass = 0; pass < 8; ++pass) {
        const int rows = list->numberOfRows(section);
        list->setContentOffset(list->maximumContentOffset());
        QCoreApplication::processEvents();
        if (list->numberOfSections() - 1 == section && list->numberOfRows(section) == rows)
            break;
        section = list->numberOfSections() - 1;
        while (section >= 0 && list->numberOfRows(section) == 0)
            --section;
        if (section < 0)
            return std::nullopt;
    }
    const QRectF row = list->rectForRow(IndexPath{section, list->numberOfRows(section) - 1})
                           .translated(-list->contentOffset());
    return list->mapTo(list->window(), QPointF(0, row.bottom())).y();
}
} // namespace

bool lastRowScrollsClearOf(TableView* list, const QWidget* cover) {
    if (!cover->isVisible())
        return false;
    const std::optional<qreal> rowBottom = lastRowBottomScrolledDown(list);
    return rowBottom && *rowBottom <= cover->mapTo(list->window(), QPointF(0, 0)).y();
}

bool lastRowScrollsIntoView(TableView* list) {
    const std::optional<qreal> rowBottom = lastRowBottomScrolledDown(list);
    if (!rowBottom)
        return true;
    // The list shows what neither it nor any view around it cuts off.
    qreal shownBottom = list->window()->height();
    for (const QWidget* view = list; view && !view->isWindow(); view = view->parentWidget())
        shownBottom = std::min<qreal>(shownBottom,
                                      view->mapTo(list->window(), QPointF(0, view->height())).y());
    // A fraction of a point is rounding, not a cut row.
    return *rowBottom <= shownBottom + 0.5;
}

} // namespace ScreenCheck

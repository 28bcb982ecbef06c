#include "support/ScreenCheck.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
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
    if (!QTest::qWaitFor([] { return !progressShowing(); }))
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
        const QLabel* label;
        QRectF box; // the part of the text the window shows, in its coordinates
    };
    const auto name = [](const QLabel* label) {
        return QStringLiteral("%1 \"%2\"").arg(label->objectName(), label->text());
    };
    QStringList faults;
    QList<Shown> texts;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const auto* ours = qobject_cast<const Label*>(label);
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QPointF origin = label->mapTo(window, QPointF());
        QRectF box;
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
        box.translate(origin);
        const QRectF own(origin, label->size());
        QRectF seen = own & QRectF(window->rect());
        for (QWidget* holder = label->parentWidget(); holder && holder != window;
             holder = holder->parentWidget())
            seen &= QRectF(holder->mapTo(window, QPointF()), holder->size());
        if (seen.isEmpty())
            continue;
        if ((box.left() < seen.left() - 1 && box.right() > seen.left()) ||
            (label->wordWrap() && box.top() < own.top() - 1))
            faults.append(QStringLiteral("cut at its start: %1 (text at %2,%3, shown from %4,%5)")
                              .arg(name(label))
                              .arg(box.left())
                              .arg(box.top())
                              .arg(seen.left())
                              .arg(own.top()));
        texts.append({label, box & seen});
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts.at(i).box & texts.at(j).box;
            if (both.width() > 1 && both.height() > 1)
                faults.append(QStringLiteral("%1 over %2")
                                  .arg(name(texts.at(i).label), name(texts.at(j).label)));
        }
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

#include "platform/ui/ImageForm.h"

#include "platform/ui/ScreenMetrics.h"

#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// The factor that brings a picture of `size` to what a box of `box` pixels shows of it; 1 or
// more: it shows all of it.
qreal factorFor(const QSizeF& size, const QSizeF& box, ImageForm::Fit fit) {
    if (size.isEmpty() || box.isEmpty())
        return 1;
    const qreal across = box.width() / size.width();
    const qreal down = box.height() / size.height();
    return fit == ImageForm::Fit::Inside ? std::min(across, down) : std::max(across, down);
}

QSize scaledBy(const QSize& size, qreal factor) {
    return QSize(std::max(1, int(std::ceil(size.width() * factor))),
                 std::max(1, int(std::ceil(size.height() * factor))));
}
} // namespace

ImageForm ImageForm::forBox(const QSizeF& points, Fit fit, qreal ratio) {
    static const char* const names[] = {"cover", "inside", "centre"};
    const QSize pixels(std::max(1, int(std::ceil(points.width() * ratio))),
                       std::max(1, int(std::ceil(points.height() * ratio))));
    ImageForm form;
    form.name = QStringLiteral("%1 %2x%3 at %4")
                    .arg(QLatin1String(names[int(fit)]))
                    .arg(pixels.width())
                    .arg(pixels.height())
                    .arg(ratio);
    if (fit == Fit::Centre) {
        // Drawn at its own size, centred: the part inside the box is all that shows.
        form.make = [points](const Image& decoded) {
            const QSize shown = decoded.pixelSize();
            const QSize box = QSize(int(std::ceil(points.width() * decoded.scale())) + 2,
                                    int(std::ceil(points.height() * decoded.scale())) + 2)
                                  .boundedTo(shown);
            if (box == shown)
                return decoded;
            return decoded.cut(QRect(
                QPoint((shown.width() - box.width()) / 2, (shown.height() - box.height()) / 2),
                box));
        };
        return form;
    }
    form.make = [pixels, fit, ratio](const Image& decoded) {
        const QSize shown = decoded.pixelSize();
        const qreal factor = factorFor(QSizeF(shown), QSizeF(pixels), fit);
        if (factor >= 1)
            return decoded;
        return decoded.resized(scaledBy(shown, factor), Image::InterpolationQuality::High)
            .withScale(ratio);
    };
    // Decoded at twice what shows, so that a picture larger than the box always reaches `make`
    // larger than it and is scaled down there in one way, whatever its format. The stored size
    // may be the displayed one turned a quarter: the box is taken whichever way round needs
    // more.
    form.decodedSize = [pixels, fit](const QSize& stored) {
        const qreal factor =
            2 * std::max(factorFor(QSizeF(stored), QSizeF(pixels), fit),
                         factorFor(QSizeF(stored), QSizeF(pixels.transposed()), fit));
        return factor >= 1 ? stored : scaledBy(stored, factor);
    };
    return form;
}

ImageForm ImageForm::fullSize() {
    return {QStringLiteral("full size"), [](const Image& decoded) { return decoded; }, {}, false};
}

qreal ImageForm::ratioOf(const QWidget& view) {
    return std::max(view.devicePixelRatioF(), ScreenMetrics::pixelRatio());
}

bool ImageForm::hasSize(const QWidget& view) {
    return view.testAttribute(Qt::WA_Resized) && !view.size().isEmpty();
}

void ImageForm::whenSized(QWidget& view, std::function<void()> ask) {
    if (hasSize(view))
        ask();
    else
        QMetaObject::invokeMethod(&view, std::move(ask), Qt::QueuedConnection);
}

ImageForm ImageForm::forView(const QWidget& view, Fit fit, QSizeF* box) {
    const bool known = hasSize(view);
    if (box)
        *box = known ? QSizeF(view.size()) : QSizeF();
    if (known)
        return forBox(QSizeF(view.size()), fit, ratioOf(view));
    return forBox(ScreenMetrics::size(), fit == Fit::Centre ? Fit::Centre : Fit::Inside,
                  ratioOf(view));
}

std::optional<QSizeF> ImageForm::refitBox(const QSizeF& askedBox, const QSize& shownPixels,
                                          const QSizeF& box, Fit fit, qreal ratio) {
    const bool screenBound = askedBox.isEmpty();
    const bool grown =
        screenBound || box.width() > askedBox.width() || box.height() > askedBox.height();
    const bool tooLarge = screenBound && suffices(shownPixels / 2, box, fit, ratio);
    if (!grown || (suffices(shownPixels, box, fit, ratio) && !tooLarge))
        return std::nullopt;
    return screenBound ? box : box * GrowthHeadroom;
}

bool ImageForm::suffices(const QSize& picturePixels, const QSizeF& points, Fit fit, qreal ratio) {
    if (fit == Fit::Centre) // shown at its own size: the box's points at one pixel each
        return picturePixels.width() >= int(points.width()) &&
               picturePixels.height() >= int(points.height());
    const QSizeF pixels(std::ceil(points.width() * ratio), std::ceil(points.height() * ratio));
    // A pixel short from rounding is not worth another decode.
    return factorFor(QSizeF(picturePixels) + QSizeF(1, 1), pixels, fit) <= 1;
}

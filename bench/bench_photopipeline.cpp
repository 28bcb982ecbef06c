// The photo pipeline of an upload — decode a 12-megapixel JPEG, make it upright, cut the centred
// square, resize to 1500 pixels and encode at quality 0.5 — through Image, against the same steps
// with bare QImage calls. Prints both times and their ratio.
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <cstdio>

namespace {
QByteArray makeJpeg() {
    QImage photo(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4032, 3024);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        painter.fillRect((i * 97) % 4000, (i * 61) % 3000, 40, 40,
                         QColor::fromHsv(i % 360, 200, 200));
    painter.end();
    return Image(photo).jpegData(0.9);
}

QByteArray throughImage(const QByteArray& jpeg) {
    const Image photo = Image::fromData(jpeg).fixOrientation();
    const QSize size = photo.pixelSize();
    const int side = std::min(size.width(), size.height());
    const Image square =
        photo.cut(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    return square.resized(QSize(1500, 1500), Image::InterpolationQuality::High).jpegData(0.5);
}

QByteArray bare(const QByteArray& jpeg) {
    QImage photo = QImage::fromData(jpeg);
    const int side = std::min(photo.width(), photo.height());
    photo = photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side)
                .scaled(1500, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 50);
    return bytes;
}

template <typename F>
double bestOf(int runs, const QByteArray& jpeg, F&& step, QByteArray& out) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        out = step(jpeg);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    const QByteArray jpeg = makeJpeg();
    QByteArray ours;
    QByteArray theirs;
    const double imageMs = bestOf(3, jpeg, throughImage, ours);
    const double bareMs = bestOf(3, jpeg, bare, theirs);
    std::printf("input: 4032x3024 JPEG, %lld bytes\n", static_cast<long long>(jpeg.size()));
    std::printf("Image pipeline: %.1f ms (%lld bytes out)\n", imageMs,
                static_cast<long long>(ours.size()));
    std::printf("bare QImage:    %.1f ms (%lld bytes out)\n", bareMs,
                static_cast<long long>(theirs.size()));
    std::printf("ratio: %.2f\n", imageMs / bareMs);
    return 0;
}

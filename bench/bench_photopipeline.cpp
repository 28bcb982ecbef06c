// The photo pipeline of an upload — decode a 12-megapixel JPEG, make it upright, cut the centred
// square, resize to 1500 pixels and encode at quality 0.5 — through Image, against the same steps
// with bare QImage calls, in interleaved pairs.
#include "Pairs.h"
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <cstdio>

namespace {
// Builds a 4032 x 3024 input in memory: a green-to-yellow gradient with coloured squares, encoded
// by Image at 0.9.
QByteArray makeJpeg() {
    QImage photo(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4032, 3024);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    // The squares sit at ((i * 97) % 4000, (i * 61) % 3000). For example, i = 10 lands at (970,
    // 610). The hues run from 0 to 199.
    for (int i = 0; i < 200; ++i)
        painter.fillRect((i * 97) % 4000, (i * 61) % 3000, 40, 40,
                         QColor::fromHsv(i % 360, 200, 200));
    painter.end();
    return Image(photo).jpegData(0.9);
}

QByteArray throughImage(const QByteArray& jpeg) {
    const Image photo = Image::fromData(jpeg).fixOrientation();
    const QSize size = photo.pixelSize();
    // For the 4032 x 3024 input, side is 3024. The cut starts at x = (4032 - 3024) / 2 = 504 and y
    // = 0, so the square is centred.
    const int side = std::min(size.width(), size.height());
    const Image square =
        photo.cut(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    return square.resized(QSize(1500, 1500), Image::InterpolationQuality::High).jpegData(0.5);
}

QByteArray bare(const QByteArray& jpeg) {
    QImage photo = QImage::fromData(jpeg);
    const int side = std::min(photo.width(), photo.height());
    // Same centred square and smooth scaling to 1500 x 1500 as the Image path, with no orientation
    // step.
    photo = photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side)
                .scaled(1500, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 50);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so the app needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Zero removes QImageReader's allocation cap, so neither side's decode is refused by it.
    QImageReader::setAllocationLimit(0);
    const QByteArray jpeg = makeJpeg();
    QByteArray ours;
    QByteArray theirs;
    Pairs::printLoad();
    std::printf("input: 4032x3024 JPEG, %lld bytes\n", static_cast<long long>(jpeg.size()));
    // Seven interleaved pairs. Each side runs its whole pipeline once per measurement, and the
    // outputs are kept to report their sizes.
    const Pairs::Result result = Pairs::interleave(
        7, [&] { return Pairs::millisecondsPer(1, [&] { ours = throughImage(jpeg); }); },
        [&] { return Pairs::millisecondsPer(1, [&] { theirs = bare(jpeg); }); });
    std::printf("output: Image %lld bytes, bare %lld bytes\n", static_cast<long long>(ours.size()),
                static_cast<long long>(theirs.size()));
    // The exit status is 0 only when Pairs::print returns true for these figures and the 1.2
    // given.
    return Pairs::print("photo pipeline, ms: Image vs bare QImage", result, "ms", 1.2) ? 0 : 1;
}

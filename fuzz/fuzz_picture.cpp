// Picture decoding: whatever bytes arrive as a picture (an avatar, a growth photo, the disk
// cache) decode to a picture or to none, without a fault, and never to more pixels than the
// picture budget or more bytes than the reader's allocation limit allows, whole or asked for
// at a smaller size.

#include "FuzzCheck.h"
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QImageReader>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// Qt's readers carry no coverage, so every input looks alike to the fuzzer. Each mark is a
// function of its own, so reaching one is an edge the fuzzer sees: which reader took the input
// and what bitmap came out. It then keeps an input of each kind (the seeds of every format)
// and every mutation that reaches a new one.
template <int N>
[[gnu::noinline]] void mark() {
    static volatile int reached = 0;
    reached = reached + 1;
}
constexpr int Marks = 64;
constexpr auto marks = []<int... N>(std::integer_sequence<int, N...>) {
    return std::array<void (*)(), sizeof...(N)>{&mark<N>...};
}
(std::make_integer_sequence<int, Marks>());

void reached(const QByteArray& bytes, const QImage& bitmap) {
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const qsizetype reader = formats.indexOf(QImageReader::imageFormat(&buffer));
    marks[size_t(reader + 1) % (Marks / 2)]();
    marks[Marks / 2 + size_t(bitmap.format()) % (Marks / 2)]();
}

void check(const Image& image) {
    const QImage& bitmap = image.bitmap();
    if (bitmap.isNull())
        return;
    require(bitmap.width() > 0 && bitmap.height() > 0, "a decoded picture has pixels");
    require(qint64(bitmap.width()) * bitmap.height() <= Image::MaximumPixels,
            "a decoded picture stays within the pixel budget");
    require(bitmap.width() <= Image::MaximumSide && bitmap.height() <= Image::MaximumSide,
            "a decoded picture's sides stay within the longest allowed");
    require(bitmap.sizeInBytes() <= qsizetype(QImageReader::allocationLimit()) * 1024 * 1024,
            "a decoded picture stays within the allocation limit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Image whole = Image::fromData(bytes, 2.0);
    check(whole);
    reached(bytes, whole.bitmap());
    // As the picture loader asks: at most a form's size, here a quarter of the stored one.
    check(Image::fromData(bytes, [](const QSize& stored) { return stored / 4; }));
    return 0;
}

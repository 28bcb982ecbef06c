// Picture decoding: whatever bytes arrive as a picture (an avatar, a growth photo, the disk
// cache) decode to a picture or to none, without a fault, and never to more pixels than the
// reader's allocation limit allows.

#include "FuzzCheck.h"
#include "platform/ui/Image.h"

#include <QImageReader>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Image image = Image::fromData(bytes, 2.0);
    const QImage& bitmap = image.bitmap();
    if (!bitmap.isNull()) {
        require(bitmap.width() > 0 && bitmap.height() > 0, "a decoded picture has pixels");
        require(bitmap.sizeInBytes() <= qsizetype(QImageReader::allocationLimit()) * 1024 * 1024,
                "a decoded picture stays within the allocation limit");
    }
    return 0;
}

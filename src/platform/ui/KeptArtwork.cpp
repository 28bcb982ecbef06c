#include "platform/ui/KeptArtwork.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <bit>
#include <cstdio>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
// The file's first bytes; the digest that ends the file covers them and the pixels.
struct Header {
    quint32 magic = 0x53505732; // "SPW2"; the first form, "SPW1", had no digest
    qint32 width = 0;
    qint32 height = 0;
    qint32 unused = 0; // no padding left unwritten
    double ratio = 1;
};
static_assert(sizeof(Header) == 24);

constexpr qint32 Largest = 8192;

qint64 pixelBytes(const Header& header) {
    return qint64(header.width) * header.height * 4;
}

qint64 fileSize(const Header& header) {
    return qint64(sizeof header) + pixelBytes(header) + qint64(sizeof(quint64));
}

// Asks for the fresh image's pages at once rather than one fault at a time as the read fills
// them (the sky behind the first screens is some 250 pages). A kernel without the advice refuses
// it, and the pages then fault as before.
void prefault([[maybe_unused]] uchar* bytes, [[maybe_unused]] qint64 size) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(bytes) + page - 1) & ~(page - 1);
    const quintptr last = (quintptr(bytes) + quintptr(size)) & ~(page - 1);
    if (last > first + 8 * page)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}
} // namespace

quint64 KeptArtwork::digest(const uchar* bytes, qsizetype size, quint64 seed) {
    constexpr quint64 P1 = 0x9E3779B185EBCA87ULL;
    constexpr quint64 P2 = 0xC2B2AE3D27D4EB4FULL;
    constexpr quint64 P3 = 0x165667B19E3779F9ULL;
    const auto round = [](quint64 lane, quint64 word) {
        return std::rotl(lane + word * P2, 31) * P1;
    };
    quint64 lanes[4] = {seed + P1 + P2, seed + P2, seed, seed - P1};
    qsizetype at = 0;
    for (; at + 32 <= size; at += 32)
        for (int lane = 0; lane < 4; ++lane) {
            quint64 word;
            std::memcpy(&word, bytes + at + 8 * lane, sizeof word);
            lanes[lane] = round(lanes[lane], word);
        }
    quint64 hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                   std::rotl(lanes[3], 18) + quint64(size);
    for (; at < size; ++at)
        hash = std::rotl(hash ^ (bytes[at] * P3), 11) * P1;
    hash ^= hash >> 33;
    hash *= P2;
    hash ^= hash >> 29;
    hash *= P3;
    return hash ^ (hash >> 32);
}

QImage KeptArtwork::read(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    Header header;
    if (in.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return {};
    if (header.magic != Header().magic || header.width <= 0 || header.height <= 0 ||
        header.width > Largest || header.height > Largest || !(header.ratio > 0) ||
        in.size() != fileSize(header))
        return {};
    QImage image(header.width, header.height, QImage::Format_ARGB32_Premultiplied);
    const qint64 pixels = pixelBytes(header);
    // Rows of four-byte pixels are never padded, so the pixels read as one run.
    if (image.isNull() || image.sizeInBytes() != pixels)
        return {};
    uchar* bits = image.bits();
    prefault(bits, pixels);
    quint64 kept = 0;
    if (in.read(reinterpret_cast<char*>(bits), pixels) != pixels ||
        in.read(reinterpret_cast<char*>(&kept), sizeof kept) != qint64(sizeof kept) ||
        kept !=
            digest(bits, pixels, digest(reinterpret_cast<const uchar*>(&header), sizeof header, 0)))
        return {};
    image.setDevicePixelRatio(header.ratio);
    return image;
}

bool KeptArtwork::write(const QString& file, const QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied ||
        image.width() > Largest || image.height() > Largest ||
        !Folders::ensure(QFileInfo(file).path()))
        return false;
    Header header;
    header.width = image.width();
    header.height = image.height();
    header.ratio = image.devicePixelRatio();
    QByteArray bytes;
    bytes.reserve(fileSize(header));
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    const qint64 row = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    const quint64 sum = digest(reinterpret_cast<const uchar*>(bytes.constData()) + sizeof header,
                               pixelBytes(header),
                               digest(reinterpret_cast<const uchar*>(&header), sizeof header, 0));
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    QTemporaryFile out(file + QStringLiteral(".XXXXXX"));
    if (!out.open() || out.write(bytes) != bytes.size() || !out.flush())
        return false;
    // Over an older file of the name at once (POSIX rename; QFile's would not replace it).
    if (::rename(QFile::encodeName(out.fileName()).constData(),
                 QFile::encodeName(file).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}

void KeptArtwork::removeLeftovers(const QString& folder) {
    QDir kept(folder);
    const QStringList names =
        kept.entryList({QStringLiteral("*.??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // Written the way archives are, under the file's name and six letters or digits.
        const QString file = name.left(name.size() - 7);
        if (!file.contains(QLatin1Char('.')) && KeyedArchive::isTemporaryOf(name, file) &&
            !kept.remove(name))
            SPWLogError(QStringLiteral("cannot remove the leftover %1").arg(kept.filePath(name)));
    }
}

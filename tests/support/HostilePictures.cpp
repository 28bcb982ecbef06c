#include "support/HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <zlib.h>

namespace {
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray typed = type + data;
    return bigEndian(quint32(data.size())) + typed +
           bigEndian(quint32(
               crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

constexpr qint64 Mebibyte = 1024 * 1024;

// A mebibyte of zeros as raw deflate blocks that end on a byte: its matches reach back no
// further than its own start, so copies of it follow one another in any stream.
QByteArray deflatedMebibyte() {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray zeros(Mebibyte, '\0');
    QByteArray out(64 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_SYNC_FLUSH);
    out.truncate(out.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);
    return out;
}
} // namespace

qint64 rgbRowBytes(QSize size, int depth) {
    return qint64(size.height()) * (1 + qint64(size.width()) * 3 * depth / 8);
}

QByteArray runawayPng(QSize size, int depth, qint64 pastTheRows) {
    const qint64 total = rgbRowBytes(size, depth) + pastTheRows;
    const qint64 mebibytes = (total + Mebibyte - 1) / Mebibyte;
    const QByteArray piece = deflatedMebibyte();
    // The zlib header, the pieces, a last empty block and the check of that many zeros (Adler-32:
    // 1, and the count of them).
    QByteArray data("\x78\xda", 2);
    data.reserve(qsizetype(2 + mebibytes * piece.size() + 6));
    for (qint64 i = 0; i < mebibytes; ++i)
        data += piece;
    data += QByteArray("\x03\x00", 2);
    data += bigEndian(quint32((mebibytes * Mebibyte % 65521) << 16 | 1));
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height())) +
                              char(depth) + char(2) + QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
           chunk("IEND", {});
}

QByteArray iconAround(const QByteArray& png) {
    QByteArray icon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
    QByteArray field(4, '\0');
    qToLittleEndian(quint32(png.size()), field.data());
    icon += field;
    qToLittleEndian(quint32(22), field.data());
    return icon + field + png;
}

QByteArray endlessScansJpeg(QSize size, qint64 bytes) {
    QImage grey(size, QImage::Format_RGB32);
    grey.fill(QColor(0x80, 0x80, 0x80));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(grey);
    // The scans, with the tables between them, run from the first start of scan to the end of
    // the picture.
    const qsizetype first = jpeg.indexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    const QByteArray scans = jpeg.mid(first, end - first);
    QByteArray endless = jpeg.first(first);
    while (endless.size() + scans.size() + 2 <= bytes)
        endless += scans;
    return endless + QByteArray("\xff\xd9", 2);
}

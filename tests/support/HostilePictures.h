#pragma once

#include <QByteArray>
#include <QSize>

// Pictures a hostile server may send, for the tests and the benchmarks.

// A PNG whose pixel data runs on past its rows: a picture of `size` pixels, black, RGB at
// `depth` bits a channel (8 or 16), whose deflated data holds its rows of zeros and then
// `pastTheRows` bytes of zeros more, in one stream that ends as a stream should. Megabytes of
// it inflate to gigabytes, and a reader that inflates the whole stream before it hands over the
// rows takes seconds over it. Built from one deflated mebibyte repeated, so a picture of a
// few megabytes takes no time to make.
QByteArray runawayPng(QSize size, int depth, qint64 pastTheRows);
// The bytes a PNG of `size` pixels, RGB at `depth` bits a channel, inflates its rows to.
qint64 rgbRowBytes(QSize size, int depth);
// A progressive JPEG of `size` pixels, one grey, whose scans run on: its own scans again and
// again, as many times as fit in `bytes`. Every scan passes over every block of the picture, so
// a reader takes seconds over a few megabytes of it, until its decoding's time runs out.
QByteArray endlessScansJpeg(QSize size, qint64 bytes);
// An icon whose directory says 16 x 16 around a PNG of any size, which Qt's icon reader decodes
// through libpng.
QByteArray iconAround(const QByteArray& png);

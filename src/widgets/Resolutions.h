#pragma once

#include <QSizeF>

// The resolution class of the main screen, which the login screen picks its background by:
// 0 unknown, 1 phone 480 px high at 1x, 2 phone 960×640, 3 phone 1136×640, 4 phone 1334×750,
// 5 phone 2208×1242, 6 tablet 1024 px high at 1x, 7 tablet 2048 px high at 2x.
namespace Resolutions {
unsigned resolution();
// The rule itself, for a screen of `points` at `scale`. The phone classes accept both
// orientations except class 1; the tablet classes test the height only.
unsigned resolution(qreal scale, const QSizeF& points, bool phoneIdiom);
} // namespace Resolutions

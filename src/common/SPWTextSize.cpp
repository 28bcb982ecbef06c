/*
 * Counts the non-zero bytes of each UTF-16 unit: "ab" gives one, "a中" two.
 */
#include "common/SPWTextSize.h"

int SPWTextSize::charSize(const QString& text) {
    int bytes = 0;
    for (const QChar c : text)
        bytes += (c.unicode() & 0xff ? 1 : 0) + (c.unicode() >> 8 ? 1 : 0);
    return (bytes + 1) / 2;
}

#pragma once

#include <QString>

// The size of a text as the forms count it against their limits.
class SPWTextSize {
public:
    // Half the number of non-zero bytes of the text's UTF-16 form, rounded up: a Latin letter
    // counts one half, most Chinese characters one (one whose 16-bit code has a zero byte counts
    // one half).
    static int charSize(const QString& text);
};

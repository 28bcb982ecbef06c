/*
 * Backs the shared helpers. Dates and clock readings are formatted in Clock::timeZone() with the C
 * locale, so digits and pattern letters do not follow the device's language. The birthday test
 * places the stored month and day in today's year. The blur runs a separable Gaussian kernel over
 * premultiplied ARGB32, at half size for wide radii. Screens come from the storyboards' table by
 * class name. The credential helpers route each key to the keychain or to the "User" defaults
 * suite by isSecretKey.
 */
#include "common/SPWTools.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"

#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// The defaults suite that holds every credential key which isSecretKey does not claim.
constexpr QLatin1StringView UserSuite("User");

// Moves the instant into the app's zone, so its date and clock fields are local.
QDateTime local(const QDateTime& date) {
    return date.toTimeZone(Clock::timeZone());
}

// The C locale keeps digits and pattern letters fixed whatever the device's language, which
// growTimeString relies on when it cuts fixed positions out of its texts.
QString format(const QDateTime& date, const QString& pattern) {
    return QLocale::c().toString(local(date), pattern);
}

// Month and day placed in the given year. A birthday on 29 February falls on the 28th in a
// year without that day, so such a child still has a birthday every year.
QDate monthAndDayIn(const QDate& day, int year) {
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(nullptr, &month, &dayOfMonth); // one reading of the calendar, not two
    const QDate inYear(year, month, dayOfMonth);
    return inYear.isValid() ? inYear : QDate(year, month, 28);
}

std::vector<float> gaussianKernel(qreal sigma) {
    // Three standard deviations on each side hold nearly all the weight, with at least one tap per
    // side; for example, sigma 1.2 gives half 4, that is nine taps.
    const int half = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(size_t(2 * half + 1));
    float sum = 0;
    for (int i = -half; i <= half; ++i) {
        const float w = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[size_t(i + half)] = w;
        sum += w;
    }
    // Normalising to a sum of one keeps a flat area's colour unchanged, since the truncated tails
    // are dropped rather than added back.
    for (float& w : kernel)
        w /= sum;
    return kernel;
}

// Reads a scan line as QRgb values, which fits because every image these helpers touch is
// ARGB32_Premultiplied.
const QRgb* line(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

QRgb* line(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

// One pass along rows (horizontal) or columns, edges clamped so the border does not darken.
QImage blurPass(const QImage& source, const std::vector<float>& kernel, bool horizontal) {
    // With an odd kernel of 2·half+1 taps, tap k lies k−half pixels from the centre pixel.
    const int half = int(kernel.size() / 2);
    const int taps = int(kernel.size());
    const int w = source.width();
    const int h = source.height();
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    // Adding 0.5 before truncation rounds each non-negative channel sum to the nearest level.
    const auto store = [](float a, float r, float g, float b) {
        return qRgba(int(r + 0.5f), int(g + 0.5f), int(b + 0.5f), int(a + 0.5f));
    };
    if (horizontal) {
        // Each row with its edge pixels repeated past both ends, so no tap needs a clamp.
        std::vector<QRgb> row(size_t(w + 2 * half));
        for (int y = 0; y < h; ++y) {
            const QRgb* in = line(source, y);
            for (int i = 0; i < w + 2 * half; ++i)
                row[size_t(i)] = in[std::clamp(i - half, 0, w - 1)];
            QRgb* to = line(out, y);
            for (int x = 0; x < w; ++x) {
                // p[k] is source pixel x+k−half, so the window is centred on x.
                const QRgb* p = row.data() + x;
                float a = 0, r = 0, g = 0, b = 0;
                for (int k = 0; k < taps; ++k) {
                    const float weight = kernel[size_t(k)];
                    a += weight * float(qAlpha(p[k]));
                    r += weight * float(qRed(p[k]));
                    g += weight * float(qGreen(p[k]));
                    b += weight * float(qBlue(p[k]));
                }
                to[x] = store(a, r, g, b);
            }
        }
        return out;
    }
    // Columns: each output row sums whole source rows, tap by tap.
    std::vector<float> sums(size_t(w) * 4);
    // sums holds alpha, red, green and blue for each column and is cleared for every output row.
    // Adding whole source rows tap by tap reads scan lines in order rather than striding down
    // columns.
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int k = 0; k < taps; ++k) {
            // Rows above the top or below the bottom clamp to the edge rows, as the horizontal
            // pass clamps columns.
            const QRgb* in = line(source, std::clamp(y + k - half, 0, h - 1));
            const float weight = kernel[size_t(k)];
            float* sum = sums.data();
            for (int x = 0; x < w; ++x, sum += 4) {
                sum[0] += weight * float(qAlpha(in[x]));
                sum[1] += weight * float(qRed(in[x]));
                sum[2] += weight * float(qGreen(in[x]));
                sum[3] += weight * float(qBlue(in[x]));
            }
        }
        QRgb* to = line(out, y);
        const float* sum = sums.data();
        for (int x = 0; x < w; ++x, sum += 4)
            to[x] = store(sum[0], sum[1], sum[2], sum[3]);
    }
    return out;
}

// A horizontal then a vertical 1D pass equal the 2D Gaussian, at 2·taps per pixel instead of taps
// squared.
QImage blurred(const QImage& bitmap, qreal sigma) {
    const std::vector<float> kernel = gaussianKernel(sigma);
    return blurPass(blurPass(bitmap, kernel, true), kernel, false);
}

// The picture with its edge pixels repeated `pad` pixels past every side, as the clamped blur
// sees it, then halved (each pixel the mean of two by two).
QImage paddedHalf(const QImage& bitmap, int pad) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Rounding up keeps a last odd column or row, whose missing partner clamps to the edge; for
    // example, width 101 with pad 8 gives 117 padded columns and 59 half columns.
    const int halfW = (w + 2 * pad + 1) / 2;
    const int halfH = (h + 2 * pad + 1) / 2;
    QImage out(halfW, halfH, QImage::Format_ARGB32_Premultiplied);
    const auto at = [&](int x, int y) {
        return line(bitmap, std::clamp(y - pad, 0, h - 1))[std::clamp(x - pad, 0, w - 1)];
    };
    for (int y = 0; y < halfH; ++y) {
        QRgb* to = line(out, y);
        for (int x = 0; x < halfW; ++x) {
            const QRgb p[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                               at(2 * x + 1, 2 * y + 1)};
            const auto mean = [&p](int (*channel)(QRgb)) {
                // Adding 2 before dividing by four rounds the mean to the nearest level.
                return (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3]) + 2) / 4;
            };
            to[x] = qRgba(mean(qRed), mean(qGreen), mean(qBlue), mean(qAlpha));
        }
    }
    return out;
}

// The padded half-size picture doubled back (bilinear, pixel centres aligned) and cut to the
// original's `size` past the pad.
QImage doubledBack(const QImage& half, int pad, const QSize& size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const int lastX = half.width() - 1;
    const int lastY = half.height() - 1;
    for (int y = 0; y < size.height(); ++y) {
        // Output row y sits at padded row y+pad, whose centre maps to (y+pad+0.5)/2−0.5 in the
        // half picture; for example, pad 8 and y 0 give 3.75, so rows 3 and 4 are weighted 0.25
        // and 0.75.
        const float fy = (float(y + pad) + 0.5f) / 2 - 0.5f;
        const int y0 = int(std::floor(fy));
        const float ay = fy - float(y0);
        const QRgb* top = line(half, std::clamp(y0, 0, lastY));
        const QRgb* bottom = line(half, std::clamp(y0 + 1, 0, lastY));
        QRgb* to = line(out, y);
        for (int x = 0; x < size.width(); ++x) {
            const float fx = (float(x + pad) + 0.5f) / 2 - 0.5f;
            const int x0 = int(std::floor(fx));
            const float ax = fx - float(x0);
            const int left = std::clamp(x0, 0, lastX);
            const int right = std::clamp(x0 + 1, 0, lastX);
            // The four bilinear weights sum to one: ax splits left from right and ay splits top
            // from bottom.
            const float w[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
            const QRgb p[4] = {top[left], top[right], bottom[left], bottom[right]};
            const auto mix = [&](int (*channel)(QRgb)) {
                return int(w[0] * float(channel(p[0])) + w[1] * float(channel(p[1])) +
                           w[2] * float(channel(p[2])) + w[3] * float(channel(p[3])) + 0.5f);
            };
            to[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
        }
    }
    return out;
}
} // namespace

bool SPWTools::validPhoneNumber(const QString& text) {
    // Compiled once and kept for every call; the anchored pattern makes a match on only part of
    // the text fail.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("1[3|4|5|7|8|][0-9]{9}")));
    return pattern.match(text).hasMatch();
}

bool SPWTools::validPassword(const QString& text) {
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    return text.size() >= 6 && text.size() < 20;
}

QStringList SPWTools::lastFourYears() {
    const int current = year(Clock::now());
    QStringList years;
    for (int y = current - 3; y <= current; ++y)
        years.append(QStringLiteral("%1级").arg(y));
    return years;
}

int SPWTools::year(const QDateTime& date) {
    // Reads the year from the formatted local date, so the year follows the app's zone.
    return format(date, QStringLiteral("yyyy")).toInt();
}

QString SPWTools::dateString(const QDateTime& date, const QString& pattern) {
    return format(date, pattern);
}

QString SPWTools::timeString(const QDateTime& date, const QString& pattern) {
    return format(date, pattern);
}

QString SPWTools::growTimeString(const QDateTime& date) {
    const QDateTime now = Clock::now();
    const QString dayPattern = QStringLiteral("yyyy年MM月dd日");
    const QString postDay = format(date, dayPattern);
    // Compares whole local days first, and only posts of today get relative texts.
    if (postDay == format(now, dayPattern)) {
        const QString clockPattern = QStringLiteral("HH时mm分");
        const QString postClock = format(date, clockPattern);
        const QString nowClock = format(now, clockPattern);
        // Within the same hour, the minute fields are subtracted; for example, a post at 08时05分
        // read at 08时47分 gives 42分钟前, and a post stamped ahead of the clock gives 刚刚.
        if (postClock.left(2) == nowClock.left(2)) {
            const int minutes = nowClock.mid(3, 2).toInt() - postClock.mid(3, 2).toInt();
            if (minutes <= 0)
                return QStringLiteral("刚刚");
            return QStringLiteral("%1分钟前").arg(minutes);
        }
        // Across hours only the hour fields count, so a post at 08:59 read at 09:01 gives 1小时前.
        const int hours = nowClock.left(2).toInt() - postClock.left(2).toInt();
        // A post stamped later today than our clock (the server's clock runs ahead) is new, not
        // "-1小时前".
        if (hours <= 0)
            return QStringLiteral("刚刚");
        return QStringLiteral("%1小时前").arg(hours);
    }
    // The first four characters of the day text are its year, so posts of this year get a text
    // without the year.
    if (postDay.left(4) == format(now, QStringLiteral("yyyy")))
        return format(date, QStringLiteral("MM月dd日HH时mm分"));
    return postDay;
}

QString SPWTools::daysBetween(const QDateTime& startDate, const QDateTime& endDate) {
    // Whole seconds, truncated towards zero.
    const qint64 seconds = startDate.msecsTo(endDate) / 1000;
    // For example, exactly 172800 seconds give 2天, while 129600 seconds, a day and a half, fall
    // through to the half-day test.
    if (seconds % 86400 == 0)
        return QStringLiteral("%1天").arg(seconds / 86400);
    const QDateTime start = local(startDate);
    const QDateTime midnight(start.date(), QTime(0, 0), Clock::timeZone());
    const qint64 sinceMidnight = midnight.secsTo(start);
    // Seconds since local midnight are divided by 43200 and rounded: under 21600 (06:00) gives 0,
    // 上午, and anything later gives 1 or 2, 下午.
    const int half = int(double(sinceMidnight) / 43200.0 + 0.5);
    return half == 0 ? QStringLiteral("上午") : QStringLiteral("下午");
}

bool SPWTools::isBirhhday(qint64 secondsSince1970) {
    return isBirhhday(secondsSince1970, today());
}

bool SPWTools::isBirhhday(qint64 secondsSince1970, const QDate& today) {
    // The stored instant is read as a local day before days are compared.
    return isBirthdayDue(QDateTime::fromSecsSinceEpoch(secondsSince1970, Clock::timeZone()).date(),
                         today);
}

bool SPWTools::isBirthdayDue(const QDate& birthday, const QDate& today) {
    // Counts days from today to this year's date, which is negative once the day has passed, so a
    // birthday early next year is never due late in December.
    const qint64 days = today.daysTo(monthAndDayIn(birthday, today.year()));
    // 1296000 seconds are 15 days, so a birthday 0 to 15 days ahead is due and one 16 days ahead
    // is not.
    return days >= 0 && days * 86400 <= 1296000;
}

QDate SPWTools::today() {
    return local(Clock::now()).date();
}

SPWTools::ComparisonResult SPWTools::compareWithToday(const QDateTime& date) {
    const QString pattern = QStringLiteral("yyyy.MM.dd");
    // A zero-padded yyyy.MM.dd text orders like the date itself, so comparing the strings orders
    // the days.
    const int order = QString::compare(format(date, pattern), format(Clock::now(), pattern));
    if (order < 0)
        return ComparisonResult::OrderedAscending;
    if (order > 0)
        return ComparisonResult::OrderedDescending;
    return ComparisonResult::OrderedSame;
}

bool SPWTools::isFirstParent(const QJsonObject& childInfo, const QString& uid) {
    const QJsonValue parentId = childInfo.value(QStringLiteral("parentId"));
    // An empty uid never matches, and a missing parentId or one of another type is refused before
    // its text from Values::describe is compared with uid.
    return !uid.isEmpty() && (parentId.isString() || parentId.isDouble()) &&
           Values::describe(parentId) == uid;
}

Image SPWTools::gaussianImage(const Image& image, qreal radius) {
    // A null image comes back unchanged.
    if (image.isNull())
        return image;
    // Premultiplied ARGB32 is the format every blur helper reads and writes.
    QImage bitmap = image.uprightBitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius >= 5) {
        // A blur this wide leaves nothing finer than a few pixels: it is computed on a copy of
        // half the size and doubled back, a fifth of the work, each channel within three levels
        // of a full-size blur. The copy carries the clamped edges past the border, so the border
        // matches too.
        const int pad = 2 * int(std::ceil(radius * 1.5));
        // The half copy is blurred with sigma radius/2, which matches radius at full scale. pad is
        // even, so it halves exactly, and it covers the half kernel: radius 6 gives pad 18, that
        // is 9 half pixels, and a half kernel of 9 taps on each side.
        bitmap = doubledBack(blurred(paddedHalf(bitmap, pad), radius / 2), pad, bitmap.size());
    } else if (radius > 0) {
        // Radii below 5 blur at full size, and zero or a negative radius leaves the bitmap as it
        // is.
        bitmap = blurred(bitmap, radius);
    }
    // Keeps the source's scale, so the result draws at the same size.
    return Image(bitmap, image.scale());
}

ViewController* SPWTools::IntoSpecifiedPage(qint64 pushType) {
    // The screens sit above the tools, which cannot name their types: they are asked for by
    // their class's name, and the storyboards' table gives the rest. The function's table test
    // holds each name.
    switch (pushType) {
    case 1:
    case 4:
    case 9:
        SPWLogConsole(QStringLiteral("广播列表"));
        return Storyboard::instantiateClass("SPWMessageViewController"_L1);
    case 3:
        SPWLogConsole(QStringLiteral("班级请假列表"));
        return Storyboard::instantiateClass("SPWLeaveListViewController"_L1);
    case 5:
        SPWLogConsole(QStringLiteral("请假历史"));
        return Storyboard::instantiateClass("SPWLeaveRecordViewController"_L1);
    case 8:
        SPWLogConsole(QStringLiteral("评价历史:(园长回复评价)"));
        return Storyboard::instantiateClass("SPWReviewListViewController"_L1);
    case 15:
        return Storyboard::instantiateClass("SPWRelationListViewController"_L1);
    default:
        // Types 2, 6, 7 and 10 to 14, and every other type not listed, open nothing.
        return nullptr;
    }
}

QString SPWTools::dialableNumber(const QString& phoneNumber) {
    QString dialable;
    // Keeps only ASCII digits and "+", "*" and "#", so spaces and dashes are dropped; for example,
    // "+86 10-1234" gives "+86101234".
    for (const QChar c : phoneNumber) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
            c == QLatin1Char('*') || c == QLatin1Char('#'))
            dialable.append(c);
    }
    return dialable;
}

AlertView* SPWTools::makePhoneCall(const QString& phoneNumber) {
    auto* alert =
        new AlertView(QStringLiteral("打电话"), QStringLiteral("是否拨打电话：%1").arg(phoneNumber),
                      QStringLiteral("取消"), {QStringLiteral("确定")});
    const QString dialable = dialableNumber(phoneNumber);
    // The cancel index is read once and captured by value, so the callback does not read it from
    // the alert.
    const int cancelIndex = alert->cancelButtonIndex();
    alert->setCallback([dialable, cancelIndex](int buttonIndex) {
        // The cancel button, and a number with no dialable character, both do nothing.
        if (buttonIndex == cancelIndex || dialable.isEmpty())
            return;
        QUrl address;
        address.setScheme(QStringLiteral("tel"));
        // Decoded mode: "#" travels escaped instead of starting a fragment.
        address.setPath(dialable, QUrl::DecodedMode);
        Application::shared()->openURL(address);
    });
    alert->show();
    return alert;
}

bool SPWTools::isSecretKey(const QString& key) {
    // Only the password key is secret; every other key goes to the defaults suite.
    return key == QLatin1String("SPWLogin_Password");
}

void SPWTools::setUserInfoWithString(const std::optional<QString>& value, const QString& key) {
    // getUserString routes reads by the same test, so each value is read from the store it was
    // written to.
    if (isSecretKey(key)) {
        Keychain::setString(key, value);
        return;
    }
    UserDefaults::suite(UserSuite).setString(key, value);
}

void SPWTools::setUserInfoWithDictionary(const QVariantMap& dictionary) {
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const QVariant& value = it.value();
        // A null QVariant removes its key, and any other value is stored as its toString text.
        setUserInfoWithString(value.isNull() ? std::nullopt : std::optional(value.toString()),
                              it.key());
    }
}

std::optional<QString> SPWTools::getUserString(const QString& key) {
    if (isSecretKey(key))
        return Keychain::string(key);
    return UserDefaults::suite(UserSuite).string(key);
}

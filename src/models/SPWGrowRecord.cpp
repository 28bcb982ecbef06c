/*
 * Reads a growth-record post from the reply and derives what the lists need from it. jsonFields()
 * maps the keys, turning create_at into a date and img into an address through imageFromText().
 * imageRatio() turns the two pixel-size texts into a height-over-width ratio with floatValue().
 * Same() compares posts so that repeats can be found.
 */
#include "models/SPWGrowRecord.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// The server's text for a missing value; for pictures and sizes it is treated like an empty text.
constexpr QLatin1StringView NullText{"(null)"};

bool isUsableSize(const OptionalString& text) {
    return text && !text->isEmpty() && *text != NullText;
}

// Float value of a text: leading blanks, then the longest decimal number at the start; 0 when
// there is none. Read in the C locale, whatever the phone's language.
float floatValue(const QString& text) {
    // Static so the pattern is compiled once. For example, " 12.5px" gives 12.5, ".5" gives 0.5,
    // "1e3" gives 1000 and "abc" gives 0.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0f;
    // Parsed in the C locale, so the dot is the decimal point on every device.
    return float(QLocale::c().toDouble(match.capturedView(1)));
}

} // namespace

const QList<JsonModel::Field<SPWGrowRecord>>& SPWGrowRecord::jsonFields() {
    using namespace JsonModel;
    using G = SPWGrowRecord;
    using Date = std::optional<QDateTime>;
    using Url = std::optional<QUrl>;
    static const QList<Field<G>> fields{
        text<G>("childName", "childName", &G::m_childName),
        text<G>("parentName", "parentName", &G::m_parentName),
        text<G>("parentHood", "parentHood", &G::m_parentHood),
        transformed<G, Date>("createDate", "create_at", &G::m_createDate, dateFromEpochSecondsText),
        text<G>("content", "content", &G::m_content),
        transformed<G, Url>("img", "img", &G::m_img, imageFromText),
        text<G>("imgWidth", "img_width", &G::m_imgWidth),
        text<G>("imgHeight", "img_height", &G::m_imgHeight),
        urlAddress<G>("headIcon", "headIcon", &G::m_headIcon),
        text<G>("weather", "weather", &G::m_weather),
        text<G>("temperature", "temperature", &G::m_temperature),
    };
    return fields;
}

JsonModel::Transformed<std::optional<QUrl>> SPWGrowRecord::imageFromText(const QJsonValue& value) {
    using T = JsonModel::Transformed<std::optional<QUrl>>;
    if (!value.isString())
        return T::none();
    const QString text = value.toString();
    if (text.isEmpty() || text == NullText)
        return T::none();
    // Strict mode turns down text that a tolerant parse would repair; such a value becomes no
    // picture rather than an error.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? T::of(url) : T::none();
}

float SPWGrowRecord::imageRatio() const {
    if (!isUsableSize(m_imgHeight) || !isUsableSize(m_imgWidth))
        return 0.0f;
    const float width = floatValue(*m_imgWidth);
    // The negated test also turns away a NaN width, as well as zero or negative widths, before
    // dividing.
    if (!(width > 0.0f))
        return 0.0f;
    // Height "600" over width "800" gives 0.75; a height that overflows float gives infinity,
    // which falls back to 0.
    const float ratio = floatValue(*m_imgHeight) / width;
    return std::isfinite(ratio) && ratio > 0.0f ? ratio : 0.0f;
}

// Temperature is left out along with the weather.
bool SPWGrowRecord::Same(const SPWGrowRecord& other) const {
    // std::optional's == already treats nil on both sides as equal and nil on one as different.
    return m_childName == other.m_childName && m_parentName == other.m_parentName &&
           m_parentHood == other.m_parentHood && m_content == other.m_content &&
           m_imgWidth == other.m_imgWidth && m_imgHeight == other.m_imgHeight &&
           m_headIcon == other.m_headIcon && m_createDate == other.m_createDate &&
           m_img == other.m_img;
}

// The reply path: whatever the server sends is parsed, cleaned of nulls, masked for the log,
// mapped to every model and, where it maps, archived and read back.

#include "FuzzCheck.h"
#include "models/SPWClassBrief.h"
#include "models/SPWClassInfo.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWLiveRecord.h"
#include "models/SPWReview.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWTeacherInfo.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWBaseHandler.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>

namespace {

// Walks arrays and objects to any depth and answers true as soon as one value is null; a scalar
// that is not null ends the walk with false.
bool holdsNull(const QJsonValue& value) {
    if (value.isNull())
        return true;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (holdsNull(element))
                return true;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (holdsNull(it.value()))
                return true;
    }
    return false;
}

// Every value under a secret key, at any depth, is the mask.
bool secretsMasked(const QJsonValue& value) {
    // A scalar outside any secret key falls through both branches and counts as masked.
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (!secretsMasked(element))
                return false;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A value under a secret key must equal the mask string exactly, whatever it held
            // before; it is not searched further, so a secret object or array must have been
            // replaced whole.
            if (SPWBaseHandler::secretKeys().contains(it.key())) {
                if (it.value() != QJsonValue(QStringLiteral("******")))
                    return false;
            } else if (!secretsMasked(it.value())) {
                return false;
            }
        }
    }
    return true;
}

// For one model type: map the value as one model, write its archive in memory, read it back and
// compare, then map the same value as a list.
template <class M>
void mapEveryWay(const QJsonValue& value) {
    OptionalError error;
    const std::shared_ptr<M> model = JsonModel::model<M>(value, &error);
    // A mapping may fail on any input, but never silently: either a model comes back or the error
    // is set.
    require(model || error, "a failed mapping sets its error");
    if (model) {
        const QVariantMap properties = JsonModel::archive(*model);
        // In memory: the same bytes as the user file, without a file and its sync per input.
        const QByteArray archived = KeyedArchive::encode(
            KeyedArchive::Object{QString::fromLatin1(M::modelName), properties});
        require(!archived.isEmpty(), "an archive is written");
        const auto back = KeyedArchive::decode(archived);
        require(back && back->className == QLatin1String(M::modelName), "an archive reads back");
        const auto copy = JsonModel::unarchive<M>(back->properties);
        // The round trip compares property maps, so a value that archives but reads back
        // differently is caught here.
        require(copy && JsonModel::archive(*copy) == properties, "an archive round-trips");
    }
    OptionalError listError;
    const auto list = JsonModel::list<M>(value, &listError);
    require(list || listError, "a failed list mapping sets its error");
}

// Each model sees the same value, so one input exercises all nine mappings.
void mapEveryModel(const QJsonValue& value) {
    mapEveryWay<SPWUserInfo>(value);
    mapEveryWay<SPWSchoolInfo>(value);
    mapEveryWay<SPWClassBrief>(value);
    mapEveryWay<SPWClassInfo>(value);
    mapEveryWay<SPWTeacherInfo>(value);
    mapEveryWay<SPWLeaveInfo>(value);
    mapEveryWay<SPWReview>(value);
    mapEveryWay<SPWLiveRecord>(value);
    mapEveryWay<SPWGrowRecord>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    OptionalError parseError;
    const QJsonValue parsed = Json::parse(bytes, &parseError);
    // Bytes that do not parse stop here; only parsed replies reach the checks below.
    if (parseError)
        return 0;
    const QJsonValue cleaned = Json::removingNulls(parsed);
    // A reply that is null itself is exempt: no cleaning can drop its top level.
    require(parsed.isNull() || !holdsNull(cleaned), "no null is left");

    const QJsonValue masked = Json::masked(cleaned, SPWBaseHandler::secretKeys());
    require(secretsMasked(masked), "secrets are masked at any depth");
    const QString line = Log::bounded(Values::describe(masked));
    // The quoted line may exceed Log::QuoteLimit by at most 32 characters.
    require(line.size() <= Log::QuoteLimit + 32, "a quoted reply is bounded");
    // The result is dropped: the read only has to finish for any stateCode, including a missing
    // one.
    Values::integerValue(cleaned.toObject().value(QStringLiteral("stateCode")));

    mapEveryModel(cleaned);
    // Replies carry their payload under "data", so the models are mapped from the whole reply and
    // from that member.
    mapEveryModel(cleaned.toObject().value(QStringLiteral("data")));
    return 0;
}

// A user-list reply as the request layer handles it — parse, envelope check, mapping with nulls
// read as missing keys — against a bare QJsonDocument parse of the same bytes, for 1,000, 10,000
// and 100,000 records, in interleaved pairs. Also the reply's console line against the bare parse.
#include "Pairs.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWBaseHandler.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

namespace {
using Users = QList<std::shared_ptr<SPWUserInfo>>;

// The data step of a user list, as a request class runs it on the main thread.
class UsersHandler : public SPWBaseHandler {
public:
    QVariant handle(const QJsonValue& reply) {
        if (!isRequestSuccessForResponse(reply))
            return {};
        return modelListFromData<SPWUserInfo>(reply);
    }
};

QByteArray reply(int records) {
    QJsonArray users;
    for (int i = 0; i < records; ++i) {
        users.append(QJsonObject{{"uid", QString::number(i)},
                                 {"headIcon", QStringLiteral("https://img.example/%1.png").arg(i)},
                                 {"identity", "2"},
                                 {"telephone", QJsonValue::Null},
                                 {"name", QStringLiteral("家长%1").arg(i)},
                                 {"mobile", "13800000000"},
                                 {"schoolId", "9"},
                                 {"schoolName", "阳光幼儿园"},
                                 {"classId", "4"},
                                 {"className", "大一班"},
                                 {"nowChildId", "77"},
                                 {"auditStatus", "1"},
                                 {"address", QJsonValue::Null}});
    }
    return QJsonDocument(QJsonObject{{"stateCode", 0}, {"data", users}})
        .toJson(QJsonDocument::Compact);
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    Pairs::printLoad();
    bool met = true;
    UsersHandler handler;
    double perRecordAt10k = 0;
    struct Size {
        int records;
        int repeat;
        int pairs;
    };
    for (const Size size : {Size{1000, 10, 15}, Size{10000, 2, 9}, Size{100000, 1, 5}}) {
        const QByteArray bytes = reply(size.records);
        qsizetype mapped = 0;
        qsizetype parsed = 0;
        // What each side made is kept until its figure is taken: freeing it is no part of
        // either figure.
        const Pairs::Result result = Pairs::interleave(
            size.pairs,
            [&] {
                std::vector<QVariant> kept;
                kept.reserve(size.repeat);
                const double ms = Pairs::millisecondsPer(
                    size.repeat, [&] { kept.push_back(handler.handle(Json::parse(bytes))); });
                mapped = kept.back().value<Users>().size();
                return ms;
            },
            [&] {
                std::vector<QJsonArray> kept;
                kept.reserve(size.repeat);
                const double ms = Pairs::millisecondsPer(size.repeat, [&] {
                    kept.push_back(QJsonDocument::fromJson(bytes).object().value("data").toArray());
                });
                parsed = kept.back().size();
                return ms;
            });
        const QByteArray what =
            QByteArray::number(size.records) +
            " user records, ms: parse + nulls + mapping vs bare QJsonDocument parse";
        // The ratio's target holds for a reply of 1,000 users; longer ones show how it scales.
        met = Pairs::print(what.constData(), result, "ms", size.records == 1000 ? 2.0 : 0) && met;
        const double perRecord = result.ours.median() * 1000 / size.records;
        std::printf("  per record: ours %.3f us, bare %.3f us (%lld bytes, %lld mapped)\n",
                    perRecord, result.bare.median() * 1000 / size.records,
                    static_cast<long long>(bytes.size()), static_cast<long long>(mapped));
        // Linear: once a reply outgrows the caches, the time per record stays flat.
        if (size.records == 10000)
            perRecordAt10k = perRecord;
        if (size.records == 100000) {
            const bool flat = perRecord <= 1.5 * perRecordAt10k;
            std::printf("  per record at 100k / at 10k: %.2f  target <= 1.50: %s\n",
                        perRecord / perRecordAt10k, flat ? "met" : "MISSED");
            met = flat && met;
        }
        if (mapped != parsed || mapped != size.records)
            met = false;
    }

    // The console line quotes every reply: its cost must stay small next to the parse.
    const QByteArray bytes = reply(1000);
    const QJsonValue parsedReply = Json::parse(bytes);
    qsizetype lineSize = 0;
    const Pairs::Result line = Pairs::interleave(
        15,
        [&] {
            return Pairs::millisecondsPer(10, [&] {
                lineSize =
                    Json::quotedForLog(parsedReply, SPWBaseHandler::secretKeys(), Log::QuoteLimit)
                        .size();
            });
        },
        [&] { return Pairs::millisecondsPer(10, [&] { QJsonDocument::fromJson(bytes); }); });
    Pairs::print("console line of a 1,000-user reply vs its bare parse, ms", line, "ms", 0);
    std::printf("  line: %lld characters\n", static_cast<long long>(lineSize));
    return met ? 0 : 1;
}

// Null removal plus mapping of 1,000 user records, against a bare parse of the same bytes.
#include "models/SPWUserInfo.h"
#include "platform/foundation/Json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QJsonArray users;
    for (int i = 0; i < 1000; ++i) {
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
    const QByteArray bytes = QJsonDocument(QJsonObject{{"stateCode", 0}, {"data", users}}).toJson();
    const int rounds = 50;

    QElapsedTimer timer;
    timer.start();
    qsizetype parsed = 0;
    for (int r = 0; r < rounds; ++r)
        parsed += QJsonDocument::fromJson(bytes).object().value("data").toArray().size();
    const qint64 bare = timer.nsecsElapsed();

    timer.restart();
    qsizetype mapped = 0;
    for (int r = 0; r < rounds; ++r) {
        const QJsonValue cleaned = Json::removingNulls(Json::parse(bytes));
        const auto list = JsonModel::list<SPWUserInfo>(cleaned.toObject().value("data"));
        mapped += list ? list->size() : 0;
    }
    const qint64 ours = timer.nsecsElapsed();

    std::printf("records per round: 1000, rounds: %d (parsed %lld, mapped %lld)\n", rounds,
                static_cast<long long>(parsed), static_cast<long long>(mapped));
    std::printf("bare parse:            %8.3f ms per round\n", bare / 1e6 / rounds);
    std::printf("parse+nulls+mapping:   %8.3f ms per round\n", ours / 1e6 / rounds);
    std::printf("ratio (ours / bare):   %8.2f\n", double(ours) / double(bare));
    return mapped == parsed ? 0 : 1;
}

#include "models/SPWSession.h"
#include "models/handlers/SPWConfirmFamilyHandler.h"
#include "models/handlers/SPWCreateChildHandler.h"
#include "models/handlers/SPWDeleteChildHandler.h"
#include "models/handlers/SPWGetChildInfoHandler.h"
#include "models/handlers/SPWGetFamilyHandler.h"
#include "models/handlers/SPWGetParentsHandler.h"
#include "models/handlers/SPWMyChildrenHandler.h"
#include "models/handlers/SPWPushConfHandler.h"
#include "models/handlers/SPWReadMessageHandler.h"
#include "models/handlers/SPWReviewChildHandler.h"
#include "models/handlers/SPWSendPushMessageHandler.h"
#include "models/handlers/SPWSwitchChildHandler.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace HandlerTables;

namespace {
const OptionalString none;
const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

QJsonObject child(const QString& id, const QJsonValue& current = QJsonValue::Undefined) {
    QJsonObject c{{"childId", id}, {"childName", "小" + id}};
    if (!current.isUndefined())
        c.insert("is_current", current);
    return c;
}

// Logs in user "12" with the given current child; "no user" leaves the session without one.
void logInParent(const OptionalString& nowChildID, bool withUser = true) {
    SPWSession* session = SPWSession::sharedInstance();
    session->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
    if (!withUser)
        return;
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setNowChildID(nowChildID);
    session->updateUserInfo(user);
}

OptionalString currentChild() {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    return user ? user->nowChildID() : OptionalString("no user");
}

OptionalString storedCurrentChild() {
    const auto user = SPWSession::sharedInstance()->getCachedUserInfo();
    return user ? user->nowChildID() : OptionalString("no user");
}
} // namespace

class FamilyHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each setup call maps to its method, path and parameters, or to its refusal text.
    void setups_data() {
        addSetupColumns();

        QTest::newRow("children") << make<SPWMyChildrenHandler>([](auto& h) {
            h.setupGetChildren();
        }) << "GET"
                                  << "School/getUserChildList" << QVariantMap() << "";
        QTest::newRow("switch child")
            << make<SPWSwitchChildHandler>([](auto& h) { h.setupSwitchCurrentChild("55"); })
            << "GET"
            << "parent/switchCurrentChild" << QVariantMap{{"childId", "55"}} << "";
        QTest::newRow("switch child nil")
            << make<SPWSwitchChildHandler>([](auto& h) { h.setupSwitchCurrentChild(none); }) << ""
            << "" << QVariantMap() << "childID wrong:(null)";
        QTest::newRow("child info")
            << make<SPWGetChildInfoHandler>([](auto& h) { h.setupGetChild("55"); }) << "GET"
            << "School/getChildInfo" << QVariantMap{{"childId", "55"}} << "";
        QTest::newRow("child info empty id")
            << make<SPWGetChildInfoHandler>([](auto& h) { h.setupGetChild(""); }) << ""
            << "" << QVariantMap() << "childID wrong:";
        QTest::newRow("child status")
            << make<SPWGetChildInfoHandler>([](auto& h) { h.setupGetChildStatus("55"); }) << "GET"
            << "child/getChildReviewState" << QVariantMap{{"childId", "55"}} << "";
        QTest::newRow("child status nil")
            << make<SPWGetChildInfoHandler>([](auto& h) { h.setupGetChildStatus(none); }) << ""
            << "" << QVariantMap() << "childID wrong:(null)";
        QTest::newRow("create child sends what is set") << make<SPWCreateChildHandler>([](auto& h) {
            h.setChildName("小明");
            h.setFoodProhibited("");
            h.setRelationId("1");
            h.setBirthday(epoch.addMSecs(1500));
            h.setupCreateChild();
        }) << "POST"
                                                        << "child/createChildInfo"
                                                        << QVariantMap{{"childName", "小明"},
                                                                       {"foodProhibited", ""},
                                                                       {"relationId", "1"},
                                                                       {"birthday", "1"}}
                                                        << "";
        QTest::newRow("create child birthday before 1970 cuts toward zero")
            << make<SPWCreateChildHandler>([](auto& h) {
                   h.setBirthday(epoch.addMSecs(-500));
                   h.setupCreateChild();
               })
            << "POST"
            << "child/createChildInfo" << QVariantMap{{"birthday", "0"}} << "";
        QTest::newRow("create child with nothing set")
            << make<SPWCreateChildHandler>([](auto& h) { h.setupCreateChild(); }) << "POST"
            << "child/createChildInfo" << QVariantMap() << "";
        QTest::newRow("update child") << make<SPWCreateChildHandler>([](auto& h) {
            h.setHeadIcon("https://img.example/c.png");
            h.setAliasName("明明");
            h.setGender("1");
            h.setupUpdateChild("55");
        }) << "POST"
                                      << "user/updateChildInfo"
                                      << QVariantMap{{"childId", "55"},
                                                     {"headIcon", "https://img.example/c.png"},
                                                     {"aliasName", "明明"},
                                                     {"gender", "1"}}
                                      << "";
        QTest::newRow("update child without id") << make<SPWCreateChildHandler>([](auto& h) {
            h.setChildName("小明");
            h.setupUpdateChild(none);
        }) << ""
                                                 << "" << QVariantMap()
                                                 << "param wrong:child:(null)";
        QTest::newRow("review child")
            << make<SPWReviewChildHandler>([](auto& h) { h.setupReviewChild("55", "7", 2); })
            << "GET"
            << "child/updateChildReviewState"
            << QVariantMap{{"classId", "7"}, {"reviewState", "2"}, {"childId", "55"}} << "";
        QTest::newRow("review child without child names the class")
            << make<SPWReviewChildHandler>([](auto& h) { h.setupReviewChild("", "7", 1); }) << ""
            << "" << QVariantMap() << "classID wrong:7";
        QTest::newRow("delete child")
            << make<SPWDeleteChildHandler>([](auto& h) { h.deleteChild("55", "7"); }) << "GET"
            << "School/deleteChild" << QVariantMap{{"classId", "7"}, {"childId", "55"}} << "";
        QTest::newRow("delete child without class")
            << make<SPWDeleteChildHandler>([](auto& h) { h.deleteChild("55", none); }) << ""
            << "" << QVariantMap() << "classID wrong:(null)";
        QTest::newRow("family") << make<SPWGetFamilyHandler>([](auto& h) {
            h.setupGetFamily("55");
        }) << "GET"
                                << "parent/getFamilyMembers" << QVariantMap{{"childId", "55"}}
                                << "";
        QTest::newRow("family nil")
            << make<SPWGetFamilyHandler>([](auto& h) { h.setupGetFamily(none); }) << ""
            << "" << QVariantMap() << "childID wrong:(null)";
        QTest::newRow("approve member")
            << make<SPWConfirmFamilyHandler>([](auto& h) { h.setupAgreeFamilyMember("301", 1); })
            << "POST"
            << "parent/agreeFamilyMember" << QVariantMap{{"id", "301"}, {"auditStatus", "1"}} << "";
        QTest::newRow("approve member without id")
            << make<SPWConfirmFamilyHandler>([](auto& h) { h.setupAgreeFamilyMember("", 0); }) << ""
            << "" << QVariantMap() << "memberID:";
        QTest::newRow("remove member")
            << make<SPWConfirmFamilyHandler>([](auto& h) { h.setupDeleteMember("301"); }) << "POST"
            << "parent/deleteFamilyMember" << QVariantMap{{"id", "301"}} << "";
        QTest::newRow("remove member nil")
            << make<SPWConfirmFamilyHandler>([](auto& h) { h.setupDeleteMember(none); }) << ""
            << "" << QVariantMap() << "memberID:(null)";
        QTest::newRow("parents") << make<SPWGetParentsHandler>([](auto& h) {
            h.setupGetParents("55", "12");
        }) << "GET"
                                 << "school/getParentsInfoList"
                                 << QVariantMap{{"childId", "55"}, {"uid", "12"}} << "";
        QTest::newRow("parents without uid")
            << make<SPWGetParentsHandler>([](auto& h) { h.setupGetParents("55", ""); }) << ""
            << "" << QVariantMap() << "childID wrong:55,uid:";
        QTest::newRow("read messages")
            << make<SPWReadMessageHandler>([](auto& h) { h.setupReadMessage(); }) << "POST"
            << "common/ReadPushMessage" << QVariantMap() << "";
        QTest::newRow("broadcast") << make<SPWSendPushMessageHandler>([](auto& h) {
            h.setupSendPushMessageContent("明天放假", "1");
        }) << "POST"
                                   << "common/SendPushMessage"
                                   << QVariantMap{{"content", "明天放假"}, {"type", "1"}} << "";
        QTest::newRow("broadcast empty type is sent")
            << make<SPWSendPushMessageHandler>(
                   [](auto& h) { h.setupSendPushMessageContent("明天放假", ""); })
            << "POST"
            << "common/SendPushMessage" << QVariantMap{{"content", "明天放假"}, {"type", ""}} << "";
        QTest::newRow("broadcast empty text") << make<SPWSendPushMessageHandler>([](auto& h) {
            h.setupSendPushMessageContent("", "1");
        }) << ""
                                              << "" << QVariantMap() << "content wrong:";
        QTest::newRow("push setting off")
            << make<SPWPushConfHandler>([](auto& h) { h.setupPushConfWithType(3, false); })
            << "POST"
            << "user/pushConfig" << QVariantMap{{"type", "3"}, {"isOpen", "0"}} << "";
        QTest::newRow("push settings")
            << make<SPWPushConfHandler>([](auto& h) { h.setupGetPushConfig(); }) << "POST"
            << "user/getPushConfig" << QVariantMap() << "";
    }
    void setups() { verifySetupRow(); }

    // The current child moves to the front; everything else keeps the server's order.
    void childList_data() {
        addDataStepColumns(); // result: the child ids in the order handed on, or "invalid"
        auto build = make<SPWMyChildrenHandler>([](auto& h) { h.setupGetChildren(); });
        const QByteArray get("GET");
        const QString route("/api/School/getUserChildList");
        QTest::newRow("current third")
            << build << get << route
            << QJsonValue(QJsonArray{child("a", "0"), child("b"), child("c", "1"), child("d")})
            << "c,a,b,d";
        QTest::newRow("two marked current, the first moves")
            << build << get << route
            << QJsonValue(QJsonArray{child("a"), child("b", 1), child("c", true)}) << "b,a,c";
        QTest::newRow("none current")
            << build << get << route << QJsonValue(QJsonArray{child("a", 0), child("b", false)})
            << "a,b";
        QTest::newRow("empty") << build << get << route << QJsonValue(QJsonArray{}) << "";
        // A new parent's list may be null or left out: nothing is handed on, and no error.
        QTest::newRow("null data")
            << build << get << route << QJsonValue(QJsonValue::Null) << "nothing";
        QTest::newRow("no data") << build << get << route << QJsonValue(QJsonValue::Undefined)
                                 << "nothing";
        QTest::newRow("an object is not a list")
            << build << get << route << QJsonValue(child("a", "1")) << "invalid";
        QTest::newRow("a text is not a list")
            << build << get << route << QJsonValue("a") << "invalid";
    }
    void childList() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        verifyDataStepOutcome(sendDataStepRow(world.server()), result, [](const QVariant& r) {
            if (!r.isValid())
                return QStringLiteral("nothing");
            QStringList ids;
            for (const QJsonValue& c : r.value<QJsonValue>().toArray())
                ids << c.toObject().value("childId").toString();
            return ids.join(',');
        });
    }

    // A switch writes the checked id into the stored user and hands on the whole reply; a
    // failed one, or one without a user, changes nothing.
    void switchWritesTheStoredUser_data() {
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<bool>("withUser");
        QTest::addColumn<OptionalString>("current");
        QTest::newRow("accepted") << 0 << true << OptionalString("55");
        QTest::newRow("refused by the server") << 1011 << true << OptionalString("31");
        QTest::newRow("no user") << 0 << false << OptionalString("no user");
    }
    void switchWritesTheStoredUser() {
        QFETCH(int, stateCode);
        QFETCH(bool, withUser);
        QFETCH(OptionalString, current);
        FixtureEnvironment world;
        logInParent("31", withUser);
        world.server().setReply("GET", "/api/parent/switchCurrentChild",
                                FixtureServer::envelope(stateCode, QJsonObject{{"childId", "99"}}));
        auto handler = std::make_shared<SPWSwitchChildHandler>();
        handler->setupSwitchCurrentChild("55");
        CompletionRecorder recorder = CompletionRecorder::send(handler);
        QVERIFY(recorder.wait());
        QCOMPARE(currentChild(), current);
        QCOMPARE(storedCurrentChild(), current);
        if (stateCode == 0) {
            QVERIFY(!recorder.error());
            QCOMPARE(recorder.jsonResult().toObject().value("stateCode").toInt(), 0);
        } else {
            QCOMPARE(recorder.error()->code(), stateCode);
        }
    }

    // A new child becomes the current one only of a user who has none ("0"), and only when the
    // reply names it; an update hands on "data" and never touches the user.
    void createChild_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("withUser");
        QTest::addColumn<OptionalString>("before");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("result"); // compact JSON, or "invalid"
        QTest::addColumn<OptionalString>("after");
        const QJsonValue text(QJsonObject{{"childId", "55"}});
        QTest::newRow("first child becomes current")
            << false << true << OptionalString("0") << text << "\"55\"" << OptionalString("55");
        QTest::newRow("numeric id")
            << false << true << OptionalString("0") << QJsonValue(QJsonObject{{"childId", 55}})
            << "\"55\"" << OptionalString("55");
        QTest::newRow("second child leaves the first current")
            << false << true << OptionalString("31") << text << "\"55\"" << OptionalString("31");
        QTest::newRow("nil current child is kept")
            << false << true << none << text << "\"55\"" << none;
        QTest::newRow("no user") << false << false << none << text << "\"55\""
                                 << OptionalString("no user");
        QTest::newRow("no id in the reply")
            << false << true << OptionalString("0") << QJsonValue(QJsonObject{}) << "invalid"
            << OptionalString("0");
        QTest::newRow("empty id") << false << true << OptionalString("0")
                                  << QJsonValue(QJsonObject{{"childId", ""}}) << "invalid"
                                  << OptionalString("0");
        QTest::newRow("printed nil id")
            << false << true << OptionalString("0")
            << QJsonValue(QJsonObject{{"childId", "(null)"}}) << "invalid" << OptionalString("0");
        QTest::newRow("data as a list")
            << false << true << OptionalString("0") << QJsonValue(QJsonArray{text}) << "invalid"
            << OptionalString("0");
        QTest::newRow("update hands on data") << true << true << OptionalString("0") << text
                                              << "{\"childId\":\"55\"}" << OptionalString("0");
    }
    void createChild() {
        QFETCH(bool, update);
        QFETCH(bool, withUser);
        QFETCH(OptionalString, before);
        QFETCH(QJsonValue, data);
        QFETCH(QString, result);
        QFETCH(OptionalString, after);
        FixtureEnvironment world;
        logInParent(before, withUser);
        const QString route = update ? "/api/user/updateChildInfo" : "/api/child/createChildInfo";
        world.server().setReply("POST", route, FixtureServer::envelope(0, data));
        auto handler = std::make_shared<SPWCreateChildHandler>();
        handler->setChildName("小明");
        if (update)
            handler->setupUpdateChild("55");
        else
            handler->setupCreateChild();
        CompletionRecorder recorder = CompletionRecorder::send(handler);
        QVERIFY(recorder.wait());
        QCOMPARE(currentChild(), after);
        QCOMPARE(storedCurrentChild(), after);
        verifyJsonResult(recorder, result);
    }

    // A reply that arrives after another user logged in is not written into that user.
    void replyAfterLoginChangeLeavesTheNewUserAlone() {
        FixtureEnvironment world;
        logInParent("0");
        FixtureReply held = FixtureServer::envelope(0, QJsonObject{{"childId", "55"}});
        held.hold = true;
        world.server().setReply("POST", "/api/child/createChildInfo", held);
        auto handler = std::make_shared<SPWCreateChildHandler>();
        handler->setupCreateChild();
        CompletionRecorder recorder;
        recorder.attach(*handler);
        SPWSession::sharedInstance()->addHandler(handler);
        QTRY_COMPARE(world.server().heldCount(), 1);

        SPWSession* session = SPWSession::sharedInstance();
        session->updateLoginState(QStringLiteral("13"), QStringLiteral("t2"));
        auto other = std::make_shared<SPWUserInfo>();
        other->setUid(QStringLiteral("13"));
        other->setNowChildID(QStringLiteral("0"));
        session->updateUserInfo(other);

        world.server().releaseHeld();
        QVERIFY(recorder.wait());
        QVERIFY(!recorder.error());
        QCOMPARE(currentChild(), OptionalString("0"));
        QCOMPARE(storedCurrentChild(), OptionalString("0"));
    }

    // Free text reaches the server as typed, whatever characters a form gives meaning.
    void freeTextArrivesUnchanged_data() {
        addEncodingColumns();
        const QString text = "明天 9:00 开会 a+b=c & 100% ?#";
        QTest::newRow("broadcast") << make<SPWSendPushMessageHandler>([=](auto& h) {
            h.setupSendPushMessageContent(text, "1+2");
        }) << QByteArray("POST") << "/api/common/SendPushMessage"
                                   << QVariantMap{{"content", text}, {"type", "1+2"}};
        QTest::newRow("child details")
            << make<SPWCreateChildHandler>([=](auto& h) {
                   h.setChildName(text);
                   h.setFoodProhibited(text);
                   h.setupUpdateChild("55");
               })
            << QByteArray("POST") << "/api/user/updateChildInfo"
            << QVariantMap{{"childName", text}, {"foodProhibited", text}};
    }
    void freeTextArrivesUnchanged() {
        FixtureEnvironment world;
        verifyEncodingRow(world.server());
    }
};

QTEST_GUILESS_MAIN(FamilyHandlersTest)
#include "tst_familyhandlers.moc"

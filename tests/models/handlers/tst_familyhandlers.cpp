/*
 * Exercises the family and child request handlers against SPWSession and a fixture server. The
 * setups table checks what each setup call builds, or the text it refuses with. The data-step
 * table checks how SPWMyChildrenHandler orders the child list. The remaining tests check side
 * effects on the session's user. A switch, or the creation of a first child, writes nowChildID
 * into both the logged-in user and the cached user. Failures, updates, a missing user and a login
 * change in between leave it as it was. Each of these tests logs a parent in with logInParent
 * before sending, then compares both copies of the user afterwards.
 */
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
// An empty OptionalString, used where a setup argument is absent. It differs from the "no user"
// sentinel below.
const OptionalString none;
// Zero milliseconds in UTC. The birthday rows offset from it so the expected seconds are easy to
// read: +1500 ms sends "1" and -500 ms sends "0".
const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

// is_current is added only when a value is given. This lets rows mix string, number and boolean
// markers with entries that carry none.
QJsonObject child(const QString& id, const QJsonValue& current = QJsonValue::Undefined) {
    QJsonObject c{{"childId", id}, {"childName", "小" + id}};
    if (!current.isUndefined())
        c.insert("is_current", current);
    return c;
}

// Logs in user "12" with the given current child; "no user" leaves the session without one.
void logInParent(const OptionalString& nowChildID, bool withUser = true) {
    SPWSession* session = SPWSession::sharedInstance();
    // The login state is set before the early return. So the "no user" case still has uid 12 and a
    // token, but no SPWUserInfo.
    session->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
    if (!withUser)
        return;
    // A fresh user object each time, so a row never sees a current child left over from an earlier
    // row.
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setNowChildID(nowChildID);
    session->updateUserInfo(user);
}

// The "no user" text is a sentinel distinct from none. A row can therefore tell a missing user
// apart from a user whose current child is absent.
OptionalString currentChild() {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    return user ? user->nowChildID() : OptionalString("no user");
}

// Reads the cached copy rather than the logged-in one. Comparing both shows that a change reached
// storage and not only memory.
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

        accepted<SPWMyChildrenHandler>("children", "GET", "School/getUserChildList", {},
                                       [](auto& h) { h.setupGetChildren(); });
        accepted<SPWSwitchChildHandler>("switch child", "GET", "parent/switchCurrentChild",
                                        {{"childId", "55"}},
                                        [](auto& h) { h.setupSwitchCurrentChild("55"); });
        // A nil child id is refused, and the text ends empty after "childID wrong:".
        refused<SPWSwitchChildHandler>(
            "switch child nil", "childID wrong:", [](auto& h) { h.setupSwitchCurrentChild(none); });
        accepted<SPWGetChildInfoHandler>("child info", "GET", "School/getChildInfo",
                                         {{"childId", "55"}},
                                         [](auto& h) { h.setupGetChild("55"); });
        refused<SPWGetChildInfoHandler>("child info empty id",
                                        "childID wrong:", [](auto& h) { h.setupGetChild(""); });
        // The same handler class serves a second path, for the child's review state, with the same
        // childId parameter.
        accepted<SPWGetChildInfoHandler>("child status", "GET", "child/getChildReviewState",
                                         {{"childId", "55"}},
                                         [](auto& h) { h.setupGetChildStatus("55"); });
        refused<SPWGetChildInfoHandler>(
            "child status nil", "childID wrong:", [](auto& h) { h.setupGetChildStatus(none); });
        // An empty foodProhibited is still sent. A birthday 1500 ms after the epoch becomes "1",
        // the whole seconds only.
        accepted<SPWCreateChildHandler>(
            "create child sends what is set", "POST", "child/createChildInfo",
            {{"childName", "小明"}, {"foodProhibited", ""}, {"relationId", "1"}, {"birthday", "1"}},
            [](auto& h) {
                h.setChildName("小明");
                h.setFoodProhibited("");
                h.setRelationId("1");
                h.setBirthday(epoch.addMSecs(1500));
                h.setupCreateChild();
            });
        // The birthday sits 500 ms before the epoch and is sent as "0". It is cut toward zero, not
        // floored to -1.
        accepted<SPWCreateChildHandler>("create child birthday before 1970 cuts toward zero",
                                        "POST", "child/createChildInfo", {{"birthday", "0"}},
                                        [](auto& h) {
                                            h.setBirthday(epoch.addMSecs(-500));
                                            h.setupCreateChild();
                                        });
        // With no field set, creation is not refused: it sends an empty parameter map.
        accepted<SPWCreateChildHandler>("create child with nothing set", "POST",
                                        "child/createChildInfo", {},
                                        [](auto& h) { h.setupCreateChild(); });
        // An update carries childId plus whichever fields were set.
        accepted<SPWCreateChildHandler>("update child", "POST", "user/updateChildInfo",
                                        {{"childId", "55"},
                                         {"headIcon", "https://img.example/c.png"},
                                         {"aliasName", "明明"},
                                         {"gender", "1"}},
                                        [](auto& h) {
                                            h.setHeadIcon("https://img.example/c.png");
                                            h.setAliasName("明明");
                                            h.setGender("1");
                                            h.setupUpdateChild("55");
                                        });
        // Refused for the missing id even though a child name was set.
        refused<SPWCreateChildHandler>("update child without id",
                                       "param wrong:child:", [](auto& h) {
                                           h.setChildName("小明");
                                           h.setupUpdateChild(none);
                                       });
        accepted<SPWReviewChildHandler>("review child", "GET", "child/updateChildReviewState",
                                        {{"classId", "7"}, {"reviewState", "2"}, {"childId", "55"}},
                                        [](auto& h) { h.setupReviewChild("55", "7", 2); });
        // The child id is empty, yet the refusal text names only class 7.
        refused<SPWReviewChildHandler>("review child without child names the class",
                                       "classID wrong:7",
                                       [](auto& h) { h.setupReviewChild("", "7", 1); });
        accepted<SPWDeleteChildHandler>("delete child", "GET", "School/deleteChild",
                                        {{"classId", "7"}, {"childId", "55"}},
                                        [](auto& h) { h.deleteChild("55", "7"); });
        refused<SPWDeleteChildHandler>("delete child without class", "classID wrong:", [](auto& h) {
            h.deleteChild("55", none);
        });
        accepted<SPWGetFamilyHandler>("family", "GET", "parent/getFamilyMembers",
                                      {{"childId", "55"}}, [](auto& h) { h.setupGetFamily("55"); });
        refused<SPWGetFamilyHandler>("family nil",
                                     "childID wrong:", [](auto& h) { h.setupGetFamily(none); });
        accepted<SPWConfirmFamilyHandler>("approve member", "POST", "parent/agreeFamilyMember",
                                          {{"id", "301"}, {"auditStatus", "1"}},
                                          [](auto& h) { h.setupAgreeFamilyMember("301", 1); });
        // An empty member id is refused whatever the audit status, here 0.
        refused<SPWConfirmFamilyHandler>("approve member without id", "memberID:", [](auto& h) {
            h.setupAgreeFamilyMember("", 0);
        });
        accepted<SPWConfirmFamilyHandler>("remove member", "POST", "parent/deleteFamilyMember",
                                          {{"id", "301"}},
                                          [](auto& h) { h.setupDeleteMember("301"); });
        refused<SPWConfirmFamilyHandler>("remove member nil",
                                         "memberID:", [](auto& h) { h.setupDeleteMember(none); });
        accepted<SPWGetParentsHandler>("parents", "GET", "school/getParentsInfoList",
                                       {{"childId", "55"}, {"uid", "12"}},
                                       [](auto& h) { h.setupGetParents("55", "12"); });
        // The refusal lists the child id it did get, 55, next to the empty uid.
        refused<SPWGetParentsHandler>("parents without uid", "childID wrong:55,uid:", [](auto& h) {
            h.setupGetParents("55", "");
        });
        accepted<SPWReadMessageHandler>("read messages", "POST", "common/ReadPushMessage", {},
                                        [](auto& h) { h.setupReadMessage(); });
        accepted<SPWSendPushMessageHandler>(
            "broadcast", "POST", "common/SendPushMessage", {{"content", "明天放假"}, {"type", "1"}},
            [](auto& h) { h.setupSendPushMessageContent("明天放假", "1"); });
        // An empty type is sent as it is. Only empty content is refused, as the next row shows.
        accepted<SPWSendPushMessageHandler>(
            "broadcast empty type is sent", "POST", "common/SendPushMessage",
            {{"content", "明天放假"}, {"type", ""}},
            [](auto& h) { h.setupSendPushMessageContent("明天放假", ""); });
        refused<SPWSendPushMessageHandler>("broadcast empty text", "content wrong:", [](auto& h) {
            h.setupSendPushMessageContent("", "1");
        });
        // The boolean becomes "0" or "1" in isOpen, and the type travels as its number in text.
        accepted<SPWPushConfHandler>("push setting off", "POST", "user/pushConfig",
                                     {{"type", "3"}, {"isOpen", "0"}},
                                     [](auto& h) { h.setupPushConfWithType(3, false); });
        accepted<SPWPushConfHandler>("push settings", "POST", "user/getPushConfig", {},
                                     [](auto& h) { h.setupGetPushConfig(); });
    }
    void setups() { verifySetupRow(); }

    // The current child moves to the front; everything else keeps the server's order.
    void childList_data() {
        addDataStepColumns(); // result: the child ids in the order handed on, or "invalid"
        auto build = make<SPWMyChildrenHandler>([](auto& h) { h.setupGetChildren(); });
        const QByteArray get("GET");
        const QString route("/api/School/getUserChildList");
        // The string "0" does not mark a child, but "1" does. So c moves to the front while a, b
        // and d keep the server's order.
        QTest::newRow("current third")
            << build << get << route
            << QJsonValue(QJsonArray{child("a", "0"), child("b"), child("c", "1"), child("d")})
            << "c,a,b,d";
        // Both b (with 1) and c (with true) are marked current. Only the first of them, b, moves
        // to the front.
        QTest::newRow("two marked current, the first moves")
            << build << get << route
            << QJsonValue(QJsonArray{child("a"), child("b", 1), child("c", true)}) << "b,a,c";
        // Zero and false mark no child, so the server's order stands.
        QTest::newRow("none current")
            << build << get << route << QJsonValue(QJsonArray{child("a", 0), child("b", false)})
            << "a,b";
        // An empty array is handed on as an empty list, giving an empty id string rather than
        // "nothing".
        QTest::newRow("empty") << build << get << route << QJsonValue(QJsonArray{}) << "";
        // A new parent's list may be null or left out: nothing is handed on, and no error.
        QTest::newRow("null data")
            << build << get << route << QJsonValue(QJsonValue::Null) << "nothing";
        QTest::newRow("no data") << build << get << route << QJsonValue(QJsonValue::Undefined)
                                 << "nothing";
        // An object or a text in place of the list gives invalid data, not an empty list.
        QTest::newRow("an object is not a list")
            << build << get << route << QJsonValue(child("a", "1")) << "invalid";
        QTest::newRow("a text is not a list")
            << build << get << route << QJsonValue("a") << "invalid";
    }
    void childList() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        // The conversion yields "nothing" for an invalid QVariant and otherwise joins the childId
        // values with commas.
        verifyDataStepOutcome(sendDataStepRow(world.server()), result, [](const QVariant& r) {
            if (!r.isValid())
                return QStringLiteral("nothing");
            QStringList ids;
            // toArray() on a value that is not an array yields an empty array, which would give an
            // empty string.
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
        // Accepted: the requested id 55 is stored, not the reply's childId 99.
        QTest::newRow("accepted") << 0 << true << OptionalString("55");
        // Refused with state code 1011: the current child stays 31, and the recorder's error
        // carries that same code.
        QTest::newRow("refused by the server") << 1011 << true << OptionalString("31");
        // Without a user, both lookups keep reporting the "no user" sentinel after the reply.
        QTest::newRow("no user") << 0 << false << OptionalString("no user");
    }
    void switchWritesTheStoredUser() {
        QFETCH(int, stateCode);
        QFETCH(bool, withUser);
        QFETCH(OptionalString, current);
        FixtureEnvironment world;
        logInParent("31", withUser);
        // The envelope's state code decides success. The childId in its data differs from the
        // requested one on purpose.
        world.server().setReply("GET", "/api/parent/switchCurrentChild",
                                FixtureServer::envelope(stateCode, QJsonObject{{"childId", "99"}}));
        auto handler = std::make_shared<SPWSwitchChildHandler>();
        handler->setupSwitchCurrentChild("55");
        CompletionRecorder recorder = CompletionRecorder::send(handler);
        QVERIFY(recorder.wait());
        // Both the logged-in user and the cached user are checked, so a write to only one of them
        // fails the row.
        QCOMPARE(currentChild(), current);
        QCOMPARE(storedCurrentChild(), current);
        if (stateCode == 0) {
            QVERIFY(!recorder.error());
            // On success the whole reply, including its stateCode of 0, is handed on, not only the
            // data.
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
        // The user's "0" marks no current child, so the new child 55 named in the reply becomes
        // current.
        QTest::newRow("first child becomes current")
            << false << true << OptionalString("0") << text << "\"55\"" << OptionalString("55");
        // A numeric childId is handed on and stored as the text "55".
        QTest::newRow("numeric id")
            << false << true << OptionalString("0") << QJsonValue(QJsonObject{{"childId", 55}})
            << "\"55\"" << OptionalString("55");
        // A user who already has child 31 keeps it.
        QTest::newRow("second child leaves the first current")
            << false << true << OptionalString("31") << text << "\"55\"" << OptionalString("31");
        // An absent current child is not treated like "0": it stays absent.
        QTest::newRow("nil current child is kept")
            << false << true << none << text << "\"55\"" << none;
        QTest::newRow("no user") << false << false << none << text << "\"55\""
                                 << OptionalString("no user");
        // Without a usable id the result is invalid data, and the user keeps "0".
        QTest::newRow("no id in the reply")
            << false << true << OptionalString("0") << QJsonValue(QJsonObject{}) << "invalid"
            << OptionalString("0");
        QTest::newRow("empty id") << false << true << OptionalString("0")
                                  << QJsonValue(QJsonObject{{"childId", ""}}) << "invalid"
                                  << OptionalString("0");
        // The printed text "(null)" counts as no id, the same as an empty one.
        QTest::newRow("printed nil id")
            << false << true << OptionalString("0")
            << QJsonValue(QJsonObject{{"childId", "(null)"}}) << "invalid" << OptionalString("0");
        // A list in place of the object is invalid data, even though its only entry names 55.
        QTest::newRow("data as a list")
            << false << true << OptionalString("0") << QJsonValue(QJsonArray{text}) << "invalid"
            << OptionalString("0");
        // An update hands on the data object unchanged and leaves the user's "0" as it is.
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
        // Create and update use different routes, so the reply is registered on the one this row
        // sends to.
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
        // A held reply stays at the fixture server until releaseHeld, leaving time to change the
        // login.
        held.hold = true;
        world.server().setReply("POST", "/api/child/createChildInfo", held);
        auto handler = std::make_shared<SPWCreateChildHandler>();
        handler->setupCreateChild();
        CompletionRecorder recorder;
        // The recorder is attached before the handler is queued, so the completion is captured
        // once the held reply is released.
        recorder.attach(*handler);
        SPWSession::sharedInstance()->addHandler(handler);
        // This waits until the request has reached the server and is held. The login change below
        // then falls strictly between sending and replying.
        QTRY_COMPARE(world.server().heldCount(), 1);

        SPWSession* session = SPWSession::sharedInstance();
        session->updateLoginState(QStringLiteral("13"), QStringLiteral("t2"));
        auto other = std::make_shared<SPWUserInfo>();
        other->setUid(QStringLiteral("13"));
        // The new user also has "0". If the reply were applied to this user, child 55 would become
        // current, as in the first createChild row.
        other->setNowChildID(QStringLiteral("0"));
        session->updateUserInfo(other);

        world.server().releaseHeld();
        QVERIFY(recorder.wait());
        QVERIFY(!recorder.error());
        // After release the request still succeeds, yet neither copy of user 13 changed.
        QCOMPARE(currentChild(), OptionalString("0"));
        QCOMPARE(storedCurrentChild(), OptionalString("0"));
    }

    // Free text reaches the server as typed, whatever characters a form gives meaning.
    void freeTextArrivesUnchanged_data() {
        addEncodingColumns();
        // Space, colon, +, &, =, %, ? and # all carry meaning in URL-encoded text, so each must
        // survive encoding unchanged.
        const QString text = "明天 9:00 开会 a+b=c & 100% ?#";
        QTest::newRow("broadcast") << make<SPWSendPushMessageHandler>([=](auto& h) {
            // The type "1+2" checks that a plus in a short field is not turned into a space
            // either.
            h.setupSendPushMessageContent(text, "1+2");
        }) << QByteArray("POST") << "/api/common/SendPushMessage"
                                   << QVariantMap{{"content", text}, {"type", "1+2"}};
        QTest::newRow("child details")
            << make<SPWCreateChildHandler>([=](auto& h) {
                   h.setChildName(text);
                   h.setFoodProhibited(text);
                   // An update with id 55 sends the free text in both childName and
                   // foodProhibited.
                   h.setupUpdateChild("55");
               })
            << QByteArray("POST") << "/api/user/updateChildInfo"
            << QVariantMap{{"childName", text}, {"foodProhibited", text}};
    }
    void freeTextArrivesUnchanged() {
        FixtureEnvironment world;
        // One fixture environment per row. The row's expected fields are compared against what the
        // server received.
        verifyEncodingRow(world.server());
    }
};

QTEST_GUILESS_MAIN(FamilyHandlersTest)
#include "tst_familyhandlers.moc"

// The family of a child: the parent's family list with its approvals, one member's details with
// the first parent's decisions, and the staff's read-only list of a child's parents.

#include "family/SPWParentListViewController.h"
#include "family/SPWRelationDetailViewController.h"
#include "family/SPWRelationListCell.h"
#include "family/SPWRelationListViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using RowLook = SPWRelationListViewController::RowLook;
// Registers RowLook with Qt's meta-type system so that rowLook_data can use it as a column type
// and QFETCH can read it back.
Q_DECLARE_METATYPE(RowLook)

namespace {
// Makes the session logged in as a parent with the given uid, whose current child is "301", the id
// the list tests expect in their request query. The family answers below name "20" as the first
// parent, so passing "20" makes the viewer that parent and any other uid a relative.
void logInParent(const QString& uid) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(uid);
    user->setIdentity(QStringLiteral("2"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(uid, QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Builds one member record in the server's JSON shape. uid and status are QJsonValue so rows can
// give them as text, number or bool. The name comes from the id: "m2" gives "成员m2", which
// approveThenRemove expects in the detail's name field.
QJsonObject member(const QString& id, const QJsonValue& uid, int relation,
                   const QJsonValue& status) {
    return QJsonObject{{"id", id},
                       {"uid", uid},
                       {"name", QStringLiteral("成员%1").arg(id)},
                       {"relation", relation},
                       {"status", status},
                       {"headIcon", ""},
                       {"address", "上海市浦东新区"},
                       {"mobile", "13800000000"}};
}

// The first parent "20" with a waiting grandmother and an approved grandfather.
QJsonObject family() {
    // The answer's top-level object is the first parent's own record, and the relatives hang under
    // it in "relationship". The list shows them as section 1 in array order, so m2 is row 0 and m3
    // is row 1.
    QJsonObject first = member("m1", "20", 2, true);
    // m3 gives its uid as a number and its status as the text "1", which auditTitle_data counts as
    // approved.
    first.insert("relationship",
                 QJsonArray{member("m2", "21", 4, false), member("m3", 22, 3, "1")});
    return first;
}

} // namespace

// Every test gets a fresh fixture from init and loses it in cleanup, so replies set on server()
// and the requests it records last for one test function only.
class RelationsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Guarded, so it reads null rather than dangling once the controller object is deleted; show()
    // replaces it with the controller of each pushed screen.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // Keeps the navigation controller the fixture returns, which later checks use to see which
    // screen is on top.
    void show(ViewController* screen) { m_navigation = m_fixture->showPushed(screen); }

    // Waits for the list's first family fetch and for the UI to settle. On either timeout it
    // returns null, so the caller's QVERIFY fails instead of checking a half-loaded table.
    SPWRelationListViewController* loadedList() {
        auto* list = new SPWRelationListViewController;
        show(list);
        if (!server().waitForHits("GET", "/api/parent/getFamilyMembers", 1) ||
            !ScreenTestFixture::settled())
            return nullptr;
        return list;
    }

    // qobject_cast yields null when the table has no cell at that index path or the cell there is
    // of another class.
    static SPWRelationListCell* cell(SPWRelationListViewController* list, int section, int row) {
        return qobject_cast<SPWRelationListCell*>(
            list->tableView()->cellForRow(IndexPath{section, row}));
    }

    // Gives the most recent request to the path. With none, size()-1 is -1 and QList::value
    // returns a default-constructed RecordedRequest, so the comparisons that follow fail instead
    // of indexing out of range.
    RecordedRequest lastTo(const QString& path) {
        const QList<RecordedRequest> sent = server().requestsTo(path);
        return sent.value(sent.size() - 1);
    }

private Q_SLOTS:
    // Clearing the toasts here lets checks such as recentToasts().size() == 1 count only what the
    // current test caused.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
    }
    void cleanup() { m_fixture.reset(); }

    // Each row feeds the static rowLook and compares the whole RowLook with ==. The first two
    // flags follow the row's place among the relatives: row 0 of 2 sets the first, row 1 of 2 sets
    // the second, and row 0 of 1 sets only the first.
    void rowLook_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("relatives");
        QTest::addColumn<bool>("viewerIsFirst");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<RowLook>("look");
        QTest::newRow("first parent")
            << 0 << 0 << 2 << true << true << RowLook{true, false, true, false, QString()};
        QTest::newRow("waiting relative, first of two, seen by the first parent")
            << 1 << 0 << 2 << true << false << RowLook{true, false, false, true, "审核"};
        QTest::newRow("waiting relative seen by another member")
            << 1 << 0 << 2 << false << false << RowLook{true, false, false, false, "审核"};
        QTest::newRow("approved relative, last")
            << 1 << 1 << 2 << true << true << RowLook{false, true, true, false, "删除"};
        QTest::newRow("only relative")
            << 1 << 0 << 1 << true << true << RowLook{true, false, true, false, "删除"};
    }
    // Calls the static function with no screen built, so these rules are checked apart from layout
    // and network.
    void rowLook() {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(int, relatives);
        QFETCH(bool, viewerIsFirst);
        QFETCH(bool, approved);
        QFETCH(RowLook, look);
        QVERIFY(SPWRelationListViewController::rowLook(section, row, relatives, viewerIsFirst,
                                                       approved) == look);
    }

    // auditTitle returns an optional, and value_or(QString()) turns "no button" into an empty
    // string so one column covers both outcomes. The test passes "20" as the first parent's uid,
    // and the record with that uid gets no button even when the viewer is the first parent.
    void auditTitle_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("viewerIsFirst");
        QTest::addColumn<QString>("title"); // empty: no button
        QTest::newRow("waiting") << member("m2", "21", 4, false) << true << "审核";
        QTest::newRow("approved, status as text") << member("m3", 22, 3, "1") << true << "删除";
        QTest::newRow("the first parent's own record") << member("m1", "20", 2, true) << true << "";
        QTest::newRow("not the first parent") << member("m2", "21", 4, false) << false << "";
    }
    void auditTitle() {
        QFETCH(QJsonObject, record);
        QFETCH(bool, viewerIsFirst);
        QFETCH(QString, title);
        QCOMPARE(SPWRelationDetailViewController::auditTitle(record, viewerIsFirst, "20")
                     .value_or(QString()),
                 title);
    }

    // Only a member the answer names as the first parent gets the invite button and the
    // "审核" buttons; anyone else, or anyone after a failed fetch, gets neither.
    void listShowsTheFirstParentsControls_data() {
        // viewer is the logged-in uid. A nonzero stateCode makes the server answer with that
        // code's envelope and no family data.
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<bool>("controls");
        QTest::newRow("first parent") << "20" << 0 << true;
        QTest::newRow("a relative") << "21" << 0 << false;
        QTest::newRow("failed fetch") << "20" << 1004 << false;
    }
    void listShowsTheFirstParentsControls() {
        QFETCH(QString, viewer);
        QFETCH(int, stateCode);
        QFETCH(bool, controls);
        logInParent(viewer);
        server().setReply("GET", "/api/parent/getFamilyMembers",
                          stateCode ? FixtureServer::envelope(stateCode)
                                    : FixtureServer::envelope(0, family()));
        SPWRelationListViewController* list = loadedList();
        QVERIFY(list);
        // The list asks for the child that logInParent made current.
        QCOMPARE(lastTo("/api/parent/getFamilyMembers").query.value("childId"), QString("301"));
        // The right bar button is the invite button from the comment above. It must be absent for
        // a relative and after a failed fetch.
        QCOMPARE(bool(list->navigationItem()->rightBarButtonItem()), controls);
        // A failed fetch leaves the table with no sections and raises one toast. QTRY is used
        // because the toast may appear after the screen has settled.
        if (stateCode) {
            QCOMPARE(list->tableView()->numberOfSections(), 0);
            QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
            return;
        }
        QCOMPARE(list->tableView()->numberOfSections(), 2);
        QCOMPARE(list->tableView()->numberOfRows(1), 2);
        // Only the waiting relative in row 0 shows the button, and only to the first parent. The
        // approved relative in row 1 and the first parent's own row in section 0 never show it.
        QCOMPARE(cell(list, 1, 0)->auditButton()->isHidden(), !controls);
        QVERIFY(cell(list, 1, 1)->auditButton()->isHidden());
        QVERIFY(cell(list, 0, 0)->auditButton()->isHidden());
        if (controls) {
            QCOMPARE(cell(list, 1, 0)->auditButton()->title(), QString("审核"));
            // The screenshot and the unreadable-text scan run only in the case where the buttons
            // are on screen.
            QVERIFY(ScreenCheck::capture("relationlist"));
            QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
        }
    }

    // A record with no "relationship" array yields only the first parent's section. Its header
    // title begins with four spaces.
    void listWithoutRelatives() {
        logInParent("20");
        server().setReply("GET", "/api/parent/getFamilyMembers",
                          FixtureServer::envelope(0, member("m1", "20", 2, true)));
        SPWRelationListViewController* list = loadedList();
        QVERIFY(list);
        QCOMPARE(list->tableView()->numberOfSections(), 1);
        auto* title = list->tableView()->headerView(0)->findChild<Label*>("sectionTitle");
        QCOMPARE(title->text(), QString("    第一家长"));
    }

    // From the list's "审核" into the details: approve (the detail stays, now offering the
    // removal), remove (the detail closes), and the list fetches the family again.
    void approveThenRemove() {
        logInParent("20");
        server().setReply("GET", "/api/parent/getFamilyMembers",
                          FixtureServer::envelope(0, family()));
        server().setReply("POST", "/api/parent/agreeFamilyMember", FixtureServer::envelope(0));
        server().setReply("POST", "/api/parent/deleteFamilyMember", FixtureServer::envelope(0));
        SPWRelationListViewController* list = loadedList();
        QVERIFY(list);
        // Tapping the waiting relative's button pushes the detail for that record. The detail also
        // carries whether the viewer is the first parent.
        QVERIFY(Finger::tap(cell(list, 1, 0)->auditButton()));
        auto* detail =
            qobject_cast<SPWRelationDetailViewController*>(m_navigation->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->relationInfo().value("id").toString(), QString("m2"));
        QVERIFY(detail->isFirstRelation());
        QCOMPARE(detail->nameTextField()->text(), QString("成员m2"));
        QCOMPARE(detail->auditButton()->title(), QString("审核"));
        QVERIFY(ScreenCheck::capture("relationdetail"));

        // The first tap offers three choices. "通过" posts the record's id with auditStatus "1".
        QVERIFY(Finger::tap(detail->auditButton()));
        QCOMPARE(UiTestHooks::visiblePopups().last().title, QString("审核"));
        QCOMPARE(UiTestHooks::visiblePopups().last().buttonTitles,
                 (QStringList{"通过", "不通过", "取消"}));
        QVERIFY(UiTestHooks::tapPopupButton("通过"));
        QVERIFY(server().waitForHits("POST", "/api/parent/agreeFamilyMember", 1));
        QVERIFY(ScreenTestFixture::settled());
        const RecordedRequest approved = lastTo("/api/parent/agreeFamilyMember");
        QCOMPARE(approved.form.value("id"), QString("m2"));
        QCOMPARE(approved.form.value("auditStatus"), QString("1"));
        // After approval the detail stays on top. Its button switches to the removal title, which
        // is written with two spaces inside.
        QCOMPARE(m_navigation->topViewController(), detail);
        QCOMPARE(detail->auditButton()->title(), QString("删  除"));

        // The second tap offers removal. Once it succeeds the detail pops and the list fetches
        // again, which is why the test waits for a second GET hit.
        QVERIFY(Finger::tap(detail->auditButton()));
        QCOMPARE(UiTestHooks::visiblePopups().last().buttonTitles, (QStringList{"删除", "取消"}));
        QVERIFY(UiTestHooks::tapPopupButton("删除"));
        QVERIFY(server().waitForHits("POST", "/api/parent/deleteFamilyMember", 1));
        QCOMPARE(lastTo("/api/parent/deleteFamilyMember").form.value("id"), QString("m2"));
        QTRY_COMPARE(m_navigation->topViewController(), list);
        QVERIFY(server().waitForHits("GET", "/api/parent/getFamilyMembers", 2));
    }

    // A rejection closes the detail; a refusal keeps it as it was.
    void rejectAndFailure_data() {
        // Code 0 means the rejection went through; 1007 stands for any nonzero refusal from the
        // server.
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("rejected") << 0 << true;
        QTest::newRow("refused") << 1007 << false;
    }
    void rejectAndFailure() {
        QFETCH(int, stateCode);
        QFETCH(bool, closes);
        logInParent("20");
        server().setReply("POST", "/api/parent/agreeFamilyMember",
                          FixtureServer::envelope(stateCode));
        // The detail is shown on its own, fed a waiting record and the first-parent flag directly,
        // so no list fetch takes part.
        auto* detail = new SPWRelationDetailViewController;
        detail->setRelationInfo(member("m2", "21", 4, false));
        detail->setIsFirstRelation(true);
        show(detail);
        QVERIFY(Finger::tap(detail->auditButton()));
        QVERIFY(UiTestHooks::tapPopupButton("不通过"));
        QVERIFY(server().waitForHits("POST", "/api/parent/agreeFamilyMember", 1));
        // "不通过" posts auditStatus "0", in contrast to the "1" sent for approval.
        QCOMPARE(lastTo("/api/parent/agreeFamilyMember").form.value("auditStatus"), QString("0"));
        QVERIFY(ScreenTestFixture::settled());
        // On refusal the detail stays on top with its review title, the record's status still
        // false, and one toast.
        QTRY_COMPARE(m_navigation->topViewController() != detail, closes);
        if (!closes) {
            QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
            QCOMPARE(detail->auditButton()->title(), QString("审核"));
            QVERIFY(!detail->relationInfo().value("status").toBool());
        }
    }

    // familyRecords keeps the records whose relation is "1", given as text, or 6, and keeps them
    // in order. It drops relation 0, relation 7 and a record with no relation.
    void familyRecords() {
        const QJsonArray people{QJsonObject{{"relation", 0}}, QJsonObject{{"relation", "1"}},
                                QJsonObject{{"relation", 6}}, QJsonObject{{"relation", 7}},
                                QJsonObject{{"name", "无关系"}}};
        QCOMPARE(SPWParentListViewController::familyRecords(people),
                 (QJsonArray{people[1], people[2]}));
        // An address of "(null)", or no address at all, gives the base height of 80. A
        // 60-character address gives a taller row than a one-character address.
        QCOMPARE(SPWParentListViewController::rowHeight(QJsonObject{{"address", "(null)"}}), 80.0);
        QCOMPARE(SPWParentListViewController::rowHeight(QJsonObject{}), 80.0);
        QVERIFY(SPWParentListViewController::rowHeight(
                    QJsonObject{{"address", QString(60, QChar(0x8def))}}) >
                SPWParentListViewController::rowHeight(QJsonObject{{"address", "路"}}));
    }

    // data is what the envelope carries: an array, nothing at all, or an empty array. Only the
    // missing field raises a toast; an empty array shows no rows and no toast. In the first row,
    // relation 7 is filtered out, which leaves one row.
    void parentList_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("family members only")
            << QJsonValue(QJsonArray{member("a", "1", 1, true), member("b", "2", 7, true)}) << 1
            << QStringList();
        QTest::newRow("no data") << QJsonValue(QJsonValue::Undefined) << 0
                                 << QStringList{"该小孩还没有家长"};
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << 0 << QStringList();
    }
    void parentList() {
        QFETCH(QJsonValue, data);
        QFETCH(int, rows);
        QFETCH(QStringList, toasts);
        // The query must carry the child id set on the screen and the logged-in uid "12".
        logInParent("12");
        server().setReply("GET", "/api/school/getParentsInfoList",
                          FixtureServer::envelope(0, data));
        auto* list = new SPWParentListViewController;
        list->setChildId(QStringLiteral("301"));
        list->setChildName(QStringLiteral("张子轩"));
        show(list);
        QVERIFY(server().waitForHits("GET", "/api/school/getParentsInfoList", 1));
        QVERIFY(ScreenTestFixture::settled());
        const RecordedRequest sent = lastTo("/api/school/getParentsInfoList");
        QCOMPARE(sent.query.value("childId"), QString("301"));
        QCOMPARE(sent.query.value("uid"), QString("12"));
        QCOMPARE(list->tableView()->numberOfRows(0), rows);
        // QTRY_COMPARE compares the whole list, so an extra toast fails the row just as a missing
        // one does.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), toasts);
    }
};

// Generates main, which runs every private slot once per data row. It relies on the moc include
// below for the Q_OBJECT class.
QTEST_MAIN(RelationsTest)
#include "tst_relations.moc"

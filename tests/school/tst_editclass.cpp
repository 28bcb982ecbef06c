// Class management: its model as tables (modes, lists, the open row, the batch, the checks),
// then the screen driven as a director does.

#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "models/SPWSession.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWEditClassCell.h"
#include "school/SPWEditClassModel.h"
#include "school/SPWEditClassViewController.h"
#include "support/FieldDragCheck.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWTextField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

using ClassPtr = SPWEditClassModel::ClassPtr;
using Kind = SPWEditClassModel::Row::Kind;

namespace {
// Builds one shared class record from three optional texts; an absent id marks a class the server
// has never stored, which is how new classes travel without a "classId" in the batch.
ClassPtr makeClass(const OptionalString& id, const OptionalString& name,
                   const OptionalString& grade) {
    auto info = std::make_shared<SPWClassInfo>();
    info->setClassID(id);
    info->setName(name);
    info->setGrade(grade);
    return info;
}

// The three classes the model tests start from, ids 11, 12 and 13 in row order; the third grade
// lacks the "级" suffix the other two carry, so both spellings pass through the model.
QList<ClassPtr> fetched() {
    return {makeClass("11", "小一班", "2025级"), makeClass("12", "中一班", "2024级"),
            makeClass("13", "大一班", "2023")};
}

// The same three classes as the server sends them, under the keys "classId", "className" and
// "classGrade"; the screen tests hand this to the GetClasses reply so the screen's list matches
// fetched().
QJsonArray fetchedJson() {
    return QJsonArray{
        QJsonObject{{"classId", "11"}, {"className", "小一班"}, {"classGrade", "2025级"}},
        QJsonObject{{"classId", "12"}, {"className", "中一班"}, {"classGrade", "2024级"}},
        QJsonObject{{"classId", "13"}, {"className", "大一班"}, {"classGrade", "2023"}},
    };
}

// "K e d g" per row: kind, editable, delete shown, graduate shown.
QString describe(const QList<SPWEditClassModel::Row>& rows) {
    // One entry per row, joined at the end; an empty row list therefore gives the empty string,
    // which is what a missing second section is compared against.
    QStringList out;
    for (const SPWEditClassModel::Row& row : rows) {
        QString kind;
        switch (row.kind) {
        case Kind::Class:
            // A class row with no name still gets its "C:" prefix, followed by nothing.
            kind = QStringLiteral("C:") + row.info->name().value_or(QString());
            break;
        case Kind::OpenRow:
            kind = QStringLiteral("open");
            break;
        case Kind::AddButton:
            kind = QStringLiteral("add");
            break;
        case Kind::Finish:
            kind = QStringLiteral("finish");
            break;
        }
        // For example, an editable existing class with both buttons at height 90 gives "C:小一班 edg
        // 90", and the open row of a new class gives "open e-- 90".
        out << QStringLiteral("%1 %2%3%4 %5")
                   .arg(kind, row.editable ? "e" : "-", row.showDelete ? "d" : "-",
                        row.showGraduate ? "g" : "-")
                   .arg(row.height);
    }
    return out.join(QStringLiteral(" | "));
}

// The batch as (name, grade, id) lines.
QStringList batchLines(const QString& text) {
    QStringList lines;
    // The text is read as a JSON array; text that does not parse, or is not an array, gives no
    // lines at all, so a comparison against the expected batch then fails instead of crashing.
    for (const QJsonValue& entry : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject item = entry.toObject();
        // The fields are joined with "/"; the id is appended only when the key is present, so a
        // new class reads "新一班/2026级" and an edited one reads "中三班/2024级/12".
        QString line =
            item.value("className").toString() + "/" + item.value("classGrade").toString();
        if (item.contains("classId"))
            line += "/" + item.value("classId").toString();
        lines << line;
    }
    return lines;
}

// Logs the shared session in as uid "12" with identity "0" and the given school; the school id is
// what the GetClasses query carries, and the literal "(null)" stands for a user without a school.
void logIn(const OptionalString& schoolId) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("0"));
    user->setSchoolID(schoolId);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}
} // namespace

// Each test function and each data row runs on a fresh fixture made in init() and dropped in
// cleanup(), so server replies, recorded requests and windows never carry over between rows.
class EditClassTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer, so it reads as null rather than dangling once the fixture tears the navigation
    // controller down.
    QPointer<NavigationController> m_navigation;

    // Valid only between init() and cleanup(); replies must be set before the screen asks, because
    // the screen fetches as soon as it is shown.
    FixtureServer& server() { return m_fixture->server(); }

    // The screen as its openers show it: in the onboarding (login navigation, or after an
    // identity switch) or from the director's centre in a mode.
    SPWEditClassViewController* show(unsigned mode, bool loginRoot, bool changeIdentify = false) {
        // With loginRoot the storyboard's navigation controller is the root, as in onboarding;
        // otherwise a plain navigation controller over an empty view controller plays the opener.
        ViewController* root = loginRoot ? Storyboard::instantiate(SPWStoryboards::Login,
                                                                   "SPWNavigationViewController")
                                         : new NavigationController(new ViewController);
        // Every later push, pop and bar lookup in this class goes through this pointer, which is
        // why editFromTheCentre() sets it too.
        m_navigation = qobject_cast<NavigationController*>(root);
        Application::shared()->setRootViewController(root);
        auto* screen = qobject_cast<SPWEditClassViewController*>(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWEditClassViewController"));
        // The mode and the identity flag are set before the push, so the screen's first appearance
        // already sees them.
        screen->setEditMode(mode);
        screen->setPropChangeIdentify(changeIdentify);
        m_navigation->pushViewController(screen, false);
        Application::shared()->makeKeyAndVisible();
        // The director waits for the list before touching the rows.
        QCoreApplication::processEvents();
        // qWaitFor gives up after its default timeout; it only warns here, and the test's own
        // checks then report what is wrong.
        if (!QTest::qWaitFor([&] { return !ProgressOverlay::isProgressVisible(); }))
            qWarning("the list never arrived");
        return screen;
    }

    // Mode 2 over the fetched list, as the director's centre gets there.
    SPWEditClassViewController* showEditing() {
        // Set before logging in and showing, since the list is requested while the screen appears.
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, fetchedJson()));
        logIn("7");
        // Shown in mode 1, the plain list; only after the three classes have arrived does the tap
        // on "编辑" move it to mode 2, as renameByReturnAndByEndOfEditing checks.
        SPWEditClassViewController* screen = show(1, false);
        if (!QTest::qWaitFor([&] { return screen->model().classesList().size() == 3; }))
            qWarning("no classes");
        if (!tapBarButton(screen))
            qWarning("\"编辑\" cannot be tapped");
        return screen;
    }

    // Mode 2 as the director gets there: "班级管理" in the centre, then "编辑".
    SPWEditClassViewController* editFromTheCentre() {
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, fetchedJson()));
        // The centre reads the school's info before its rows can be tapped, so both replies are in
        // place before it is pushed.
        server().setReply("GET", "/api/school/GetSchoolInfo",
                          FixtureServer::envelope(0, QJsonObject{{"schoolName", "阳光幼儿园"},
                                                                 {"class", fetchedJson()}}));
        logIn("7");
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        auto* centre = Storyboard::make<SPWLeaderCenterViewController>();
        m_navigation->pushViewController(centre, false);
        Application::shared()->makeKeyAndVisible();
        // Each step short-circuits; any failure returns null, which every caller checks with
        // QVERIFY before touching the screen.
        if (!server().waitForHits("GET", "/api/school/GetSchoolInfo", 1) ||
            !QTest::qWaitFor([] { return !ProgressOverlay::isProgressVisible(); }) ||
            !Finger::tap(centre->view()->findChild<QWidget*>("classesRow")))
            return nullptr;
        // The tap on "classesRow" is expected to push the edit screen; if something else is on top
        // the cast gives null and the helper fails.
        auto* screen = qobject_cast<SPWEditClassViewController*>(m_navigation->topViewController());
        if (!screen ||
            !QTest::qWaitFor([&] { return screen->model().classesList().size() == 3; }) ||
            !QTest::qWaitFor([] { return !ProgressOverlay::isProgressVisible(); }) ||
            !tapBarButton(screen))
            return nullptr;
        return screen;
    }

    // The right bar button ("编辑", "完成", "跳过") under a finger.
    bool tapBarButton(SPWEditClassViewController* screen) {
        // The navigation bar maps the screen's right item to its widget; the tap reports false
        // when there is no such widget, for example when the screen shows no right item.
        return Finger::tap(
            m_navigation->navigationBar()->widgetForItem(screen->rightBarButtonItem()));
    }

    SPWEditClassCell* cellAt(SPWEditClassViewController* screen, int row) {
        // Rows are in section 0; the cast gives null for a row that is not an edit cell.
        return qobject_cast<SPWEditClassCell*>(screen->tableView()->cellForRow(IndexPath{0, row}));
    }

    // The name of the row's class typed anew, as a person clears the field, types and confirms.
    bool rename(SPWEditClassViewController* screen, int row, const QString& name) {
        // Retype clears the field before typing, so the name replaces the old one; Return is
        // pressed only if the retype succeeded.
        return Finger::retype(cellAt(screen, row)->classNameTextField(), name) &&
               Finger::press(Qt::Key_Return);
    }

    // A year picked while a name is being typed: the first click only ends the typing, the
    // second opens the picker.
    bool pickYearWhileTyping(SPWEditClassCell* cell, int row) {
        // The steps must hold in this order: something is being typed, the first tap on the year
        // only ends that typing and opens no sheet, then the second tap opens the picker and picks
        // the given row.
        return TextField::firstResponder() && Finger::tap(cell->yearTextField()) &&
               !TextField::firstResponder() && StringPickerSheet::visibleSheets().isEmpty() &&
               Finger::tap(cell->yearTextField()) && StringPickerSheet::pickRow(row);
    }

    // Scans every recorded request and keeps the last whose path matches, whatever its method;
    // with no match it returns a default RecordedRequest, whose empty values make the comparison
    // fail.
    RecordedRequest lastRequest(const QString& path) {
        RecordedRequest found;
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == path)
                found = request;
        }
        return found;
    }

private Q_SLOTS:
    // A fixture with the app delegate installed, so the screens find the window and root view
    // controller the app itself would give them.
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }
    void cleanup() {
        // The first responder is resigned before the fixture goes, so no field is still being
        // edited while its window is destroyed.
        TextField::resignFirstResponder();
        m_fixture.reset();
    }

    // --- the model -------------------------------------------------------------------------

    void nameMeasure_data() {
        // From these rows, a Chinese character measures 1, two Latin letters measure 1 and the
        // total rounds up: "abc" is 1.5, giving 2; thirteen letters are 6.5, giving 7.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("six Chinese") << "大大大大大班" << 6;
        QTest::newRow("seven Chinese") << "大大大大大大班" << 7;
        QTest::newRow("twelve letters") << "abcdefghijkl" << 6;
        QTest::newRow("thirteen letters") << "abcdefghijklm" << 7;
        QTest::newRow("two letters") << "ab" << 1;
        QTest::newRow("three letters") << "abc" << 2;
        // U+4E00 has a zero byte: it counts a half.
        QTest::newRow("seven with 一") << QString::fromUtf8("一大大大大大班") << 7;
        // Traced: 一 counts 0.5 and the five other characters 5, so 5.5 rounds up to 6, whereas
        // with six others the 6.5 gives 7.
        QTest::newRow("six and 一") << QString::fromUtf8("一大大大大班") << 6;
    }
    void nameMeasure() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QCOMPARE(SPWEditClassModel::GetStringCharSize(name), size);
    }

    void gradeIsShownWithItsSuffix_data() {
        QTest::addColumn<OptionalString>("grade");
        QTest::addColumn<QString>("shown");
        // The suffix is added only when missing: "2024" and "2024级" both show "2024级", while an
        // absent grade and the literal "(null)" both show nothing.
        QTest::newRow("bare") << OptionalString("2024") << "2024级";
        QTest::newRow("suffixed") << OptionalString("2024级") << "2024级";
        QTest::newRow("nil") << OptionalString() << "";
        QTest::newRow("(null)") << OptionalString("(null)") << "";
    }
    void gradeIsShownWithItsSuffix() {
        QFETCH(OptionalString, grade);
        QFETCH(QString, shown);
        QCOMPARE(SPWEditClassModel::gradeText(grade), shown);
    }

    // Each row describes both sections for one mode and add-button state, in describe()'s "kind
    // flags height" form.
    void rowsFollowTheMode_data() {
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<bool>("showAdd");
        QTest::addColumn<QString>("section0");
        QTest::addColumn<QString>("section1");
        // Mode 0 shows only the new class and the open or add row, none of the fetched ones, plus
        // a second section holding the finish row at height 150.
        QTest::newRow("adding, open row") << 0u << false << "C:新一班 ed- 90 | open e-- 90"
                                          << "finish --- 150";
        QTest::newRow("adding, add row") << 0u << true << "C:新一班 ed- 90 | add --- 56"
                                         << "finish --- 150";
        // In mode 1 the fetched classes can be neither edited nor deleted, and no add or open row
        // follows them.
        QTest::newRow("list") << 1u << true << "C:小一班 --- 90 | C:中一班 --- 90 | C:大一班 --- 90"
                              << "";
        // In mode 2 existing classes offer delete and graduate, the new class only delete, and the
        // add row is 56 high against 90 for the others.
        QTest::newRow("editing") << 2u << true
                                 << "C:小一班 edg 90 | C:中一班 edg 90 | C:大一班 edg 90 | "
                                    "C:新一班 ed- 90 | add --- 56"
                                 << "";
        QTest::newRow("editing, open row") << 2u << false
                                           << "C:小一班 edg 90 | C:中一班 edg 90 | C:大一班 edg "
                                              "90 | C:新一班 ed- 90 | open e-- 90"
                                           << "";
    }
    void rowsFollowTheMode() {
        QFETCH(unsigned, mode);
        QFETCH(bool, showAdd);
        QFETCH(QString, section0);
        QFETCH(QString, section1);
        SPWEditClassModel model;
        model.setClasses(fetched());
        model.setEditMode(0);
        model.setShowAddButton(false);
        // With mode 0 and no add button the last row is the open row, so ending its name with an
        // empty grade turns its class into the new class 新一班 before the mode is changed.
        model.nameEditEnded(model.rows(0).last().info, "新一班", QString());
        model.setEditMode(mode);
        model.setShowAddButton(showAdd);
        // Only mode 0 has the second section; asking the others for section 1 gives no rows.
        QCOMPARE(model.numberOfSections(), mode == 0 ? 2 : 1);
        QCOMPARE(describe(model.rows(0)), section0);
        QCOMPARE(describe(model.rows(1)), section1);
    }

    // However the open row is completed, and however often its events repeat, its class joins
    // the new classes once and the batch carries it once.
    void openRowJoinsOnce_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("batch");
        QTest::newRow("year, then name ended and confirmed")
            << QStringList{"year 2026级", "end 新一班", "return 新一班"}
            << QStringList{"新一班/2026级"};
        QTest::newRow("name first, then the year in its row")
            << QStringList{"end 新一班", "return 新一班", "year 2026级"}
            << QStringList{"新一班/2026级"};
        QTest::newRow("return twice")
            << QStringList{"year 2025级", "end 甲班", "return 甲班", "end 甲班", "return 甲班"}
            << QStringList{"甲班/2025级"};
        QTest::newRow("two classes in order")
            << QStringList{"year 2025级", "end 甲班", "add", "year 2026级", "end 乙班"}
            << QStringList{"甲班/2025级", "乙班/2026级"};
        QTest::newRow("empty name keeps the row open")
            << QStringList{"end ", "year 2024级", "finish 2024级|丙班"}
            << QStringList{"丙班/2024级"};
        QTest::newRow("finish takes the open row")
            << QStringList{"year 2024级", "finish 2024级|丙班"} << QStringList{"丙班/2024级"};
    }
    void openRowJoinsOnce() {
        QFETCH(QStringList, events);
        QFETCH(QStringList, batch);
        SPWEditClassModel model;
        ClassPtr open;
        std::optional<SPWEditClassModel::OpenRowTexts> finishTexts;
        // The events find the row they happen in the way the screen does: the open row's class
        // as the table shows it now, or the class the row showed when the event began.
        for (const QString& event : events) {
            // The argument is everything after the first space, so "end " passes an empty name and
            // "finish 2024级|丙班" passes "2024级|丙班".
            const QString argument = event.section(' ', 1);
            const QList<SPWEditClassModel::Row> rows = model.rows(0);
            // The open class is refreshed only while the last row is still the open row; once it
            // has joined, later events keep reaching the class it became, as the screen's late
            // events would.
            if (rows.last().kind == Kind::OpenRow)
                open = rows.last().info;
            if (event.startsWith("year"))
                model.gradeChanged(open, argument);
            else if (event.startsWith("end"))
                model.nameEditEnded(open, argument, open->grade().value_or(QString()));
            else if (event.startsWith("return"))
                model.nameConfirmed(open, argument);
            else if (event == "add")
                model.tapAddRow();
            else if (event.startsWith("finish"))
                finishTexts = SPWEditClassModel::OpenRowTexts{argument.section('|', 0, 0),
                                                              argument.section('|', 1)};
        }
        // Without a finish event the model finishes with no open-row texts, relying only on what
        // the events put in.
        const SPWEditClassModel::Finish finish = model.finish(finishTexts);
        // A finish without classes carries the toast that refused it, shown as the failure
        // message.
        QVERIFY2(finish.classes, qPrintable(finish.toast));
        QCOMPARE(batchLines(*finish.classes), batch);
        // The adding list must be exactly as long as the batch, so a class joining twice fails
        // here even if the batch looked right.
        QCOMPARE(model.addingList().size(), batch.size());
    }

    void finishingChecks_data() {
        QTest::addColumn<QStringList>("added"); // name/grade of classes already entered
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("openYear");
        QTest::addColumn<QString>("openName");
        QTest::addColumn<QString>("toast");
        QTest::newRow("entered, open row without a year")
            << QStringList{"甲班/2025级"} << true << ""
            << "乙班"
            << "请选择学年";
        QTest::newRow("entered, open row without a name")
            << QStringList{"甲班/2025级"} << true << "2025级"
            << ""
            << "请输入班级名称";
        QTest::newRow("only a name in the open row") << QStringList{} << true << ""
                                                     << "乙班"
                                                     << "请选择一个年份";
        QTest::newRow("only a year in the open row") << QStringList{} << true << "2025级"
                                                     << ""
                                                     << "请输入班级名称";
        QTest::newRow("nothing at all") << QStringList{} << true << ""
                                        << ""
                                        << "请输入班级名称";
        QTest::newRow("named before a year") << QStringList{"甲班/"} << false << ""
                                             << ""
                                             << "请选择学年";
        QTest::newRow("name too long") << QStringList{"大大大大大大班/2025级"} << false << ""
                                       << ""
                                       << "班级名称最多6个字";
        QTest::newRow("fine") << QStringList{"甲班/2025级"} << false << ""
                              << ""
                              << "";
    }
    void finishingChecks() {
        QFETCH(QStringList, added);
        QFETCH(bool, open);
        QFETCH(QString, openYear);
        QFETCH(QString, openName);
        QFETCH(QString, toast);
        SPWEditClassModel model;
        // Each entry's name ends the edit of whatever class the last row holds, and its grade is
        // set only when the entry has one, so "甲班/" leaves a class named but without a year.
        for (const QString& entry : added) {
            const ClassPtr info = model.rows(0).last().info;
            model.nameEditEnded(info, entry.section('/', 0, 0), QString());
            if (!entry.section('/', 1).isEmpty())
                model.gradeChanged(info, entry.section('/', 1));
        }
        // Hiding the add button keeps the open row on screen, which is what the open-row texts
        // stand for.
        model.setShowAddButton(!open);
        // The toasts differ by case: a missing year with classes already entered gives "请选择学年",
        // with nothing entered "请选择一个年份"; a name measuring 7, such as "大大大大大大班", gives
        // "班级名称最多6个字".
        const SPWEditClassModel::Finish finish =
            model.finish(open ? std::optional(SPWEditClassModel::OpenRowTexts{openYear, openName})
                              : std::nullopt);
        QCOMPARE(finish.toast, toast);
        // A batch is produced exactly when no toast is, never both.
        QCOMPARE(finish.classes.has_value(), toast.isEmpty());
    }

    // Existing classes changed here travel once each, after the new ones, with their ids.
    void batchOfNewAndEditedClasses() {
        SPWEditClassModel model;
        model.setClasses(fetched());
        // Editing has to be started on the fetched list before its changes are recorded as edits.
        model.startEditing();
        const ClassPtr middle = model.classesList().at(1);
        // Two changes to the same class leave one entry carrying the last name, 中三班, with the
        // grade 2024级 that was never changed.
        model.nameEditEnded(middle, "中二班", "2024级");
        model.nameConfirmed(middle, "中三班");
        // A grade change alone is also an edit, here to the first class, id 11.
        model.gradeChanged(model.classesList().at(0), "2026级");
        // Each added class gets its year before its name is confirmed, so the name's confirmation
        // completes it and the next add row opens fresh.
        model.tapAddRow();
        ClassPtr open = model.rows(0).last().info;
        model.gradeChanged(open, "2026级");
        model.nameConfirmed(open, "新一班");
        model.tapAddRow();
        open = model.rows(0).last().info;
        model.gradeChanged(open, "2025级");
        model.nameConfirmed(open, "新二班");
        // Only a class of the fetched list is an edit.
        model.record(makeClass("99", "外班", "2020级"));
        const SPWEditClassModel::Finish finish = model.finish(std::nullopt);
        QVERIFY(finish.classes);
        // New classes come first in the order they were added, then the edits in the order they
        // were first made: id 12 before id 11.
        QCOMPARE(batchLines(*finish.classes),
                 (QStringList{"新一班/2026级", "新二班/2025级", "中三班/2024级/12",
                              "小一班/2026级/11"}));
        // Written by the JSON writer: user text that looks like JSON stays text.
        SPWEditClassModel quoting;
        // The name is a JSON fragment; written as a JSON string it parses back whole, so the batch
        // still holds one class.
        quoting.nameEditEnded(quoting.rows(0).last().info, "\"},{\"a", QString());
        // After its name ended, the class is the first entry of the adding list, so its year is
        // given there.
        quoting.gradeChanged(quoting.addingList().first(), "2026级");
        const SPWEditClassModel::Finish quoted = quoting.finish(std::nullopt);
        QCOMPARE(batchLines(*quoted.classes), QStringList{"\"},{\"a/2026级"});
    }

    void unchangedEditingSendsAnEmptyBatch() {
        SPWEditClassModel model;
        model.setClasses(fetched());
        model.startEditing();
        // Even with nothing changed a batch is produced, an empty JSON array rather than a toast.
        const SPWEditClassModel::Finish finish = model.finish(std::nullopt);
        QVERIFY(finish.classes);
        QCOMPARE(QJsonDocument::fromJson(finish.classes->toUtf8()).array().size(), 0);
    }

    // A reply about a class removes that class: from wherever its row has moved, or as its
    // newly fetched self, and its pending edit with it.
    void removalFindsTheClass_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("row");
        QTest::newRow("nothing moved") << "" << 1;
        QTest::newRow("a row above was removed") << "remove first" << 0;
        QTest::newRow("fetched again") << "refetch" << 1;
        QTest::newRow("already gone") << "refetch without" << -1;
    }
    void removalFindsTheClass() {
        QFETCH(QString, meanwhile);
        QFETCH(int, row);
        SPWEditClassModel model;
        model.setClasses(fetched());
        model.startEditing();
        // The middle class, id 12, is renamed so that a pending edit exists to be dropped with it.
        const ClassPtr target = model.classesList().at(1);
        model.nameConfirmed(target, "改名班");
        if (meanwhile == "remove first")
            model.removeExisting(model.classesList().first());
        if (meanwhile.startsWith("refetch")) {
            QList<ClassPtr> again = meanwhile == "refetch" ? fetched() : QList<ClassPtr>{};
            // The fresh list is made of new records, so finding the target there cannot rely on it
            // being the same object.
            model.resetLists();
            model.setClasses(again);
        }
        // The result is the index path of the row removed, or nothing when the class is no longer
        // listed.
        const std::optional<IndexPath> removed = model.removeExisting(target);
        QCOMPARE(removed ? removed->row : -1, row);
        for (const ClassPtr& left : model.classesList())
            QVERIFY(left->classID() != OptionalString("12"));
        // In every row, including the one where no row was found, no pending edit of the class is
        // left.
        QVERIFY(model.editList().isEmpty());
    }

    // --- the screen --------------------------------------------------------------------------

    void modesAndBarItems_data() {
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<bool>("loginRoot");
        QTest::addColumn<bool>("changeIdentify");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("leftItems");
        QTest::addColumn<int>("rows");
        // The onboarding rows show two left items and "跳过", while the other openers show none;
        // mode 0 lists only the open row even though the server returns three classes.
        QTest::newRow("first run") << 0u << true << false << "添加班级"
                                   << "跳过" << 2 << 1;
        QTest::newRow("first run after a switch") << 0u << false << true << "添加班级"
                                                  << "跳过" << 2 << 1;
        QTest::newRow("adding from the home") << 0u << false << false << "添加班级"
                                              << "" << 0 << 1;
        QTest::newRow("list") << 1u << false << false << "管理班级"
                              << "编辑" << 0 << 3;
    }
    void modesAndBarItems() {
        QFETCH(unsigned, mode);
        QFETCH(bool, loginRoot);
        QFETCH(bool, changeIdentify);
        QFETCH(QString, title);
        QFETCH(QString, right);
        QFETCH(int, leftItems);
        QFETCH(int, rows);
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, fetchedJson()));
        logIn("7");
        SPWEditClassViewController* screen = show(mode, loginRoot, changeIdentify);
        QVERIFY(server().waitForHits("GET", "/api/school/GetClasses", 1));
        QTRY_COMPARE(screen->model().classesList().size(), 3);
        // The school id of the logged-in user, "7", is sent as the query's "schoolId".
        QCOMPARE(lastRequest("/api/school/GetClasses").query.value("schoolId"), QString("7"));
        QCOMPARE(screen->title(), title);
        BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        QCOMPARE(item ? item->title() : QString(), right);
        QCOMPARE(screen->navigationItem()->leftBarButtonItems().size(), leftItems);
        QCOMPARE(screen->tableView()->numberOfRows(0), rows);
        QCOMPARE(screen->tableView()->numberOfSections(), mode == 0 ? 2 : 1);
        // In mode 0 the open row's cell is the editing cell as soon as the screen is up.
        if (mode == 0)
            QVERIFY(screen->editingCell());
    }

    // The onboarding's skip and back items lead home.
    void skipLeadsHome() {
        // An empty list is enough here; only the skip's effect is checked.
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, QJsonArray()));
        logIn("7");
        SPWEditClassViewController* screen = show(0, true);
        // Tapping "跳过" replaces the window's root with a navigation controller topped by the
        // director's screen.
        QVERIFY(tapBarButton(screen));
        auto* home =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        QVERIFY(home && qobject_cast<SPWDirectorViewController*>(home->topViewController()));
    }

    void withoutSchoolNothingIsFetched() {
        // A school id of "(null)" means no school: no list is requested and the table stays empty.
        logIn(OptionalString("(null)"));
        SPWEditClassViewController* screen = show(1, false);
        // Gives any request the screen might have queued a chance to go out before the hits are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("GET", "/api/school/GetClasses"), 0);
        QCOMPARE(screen->tableView()->numberOfRows(0), 0);
    }

    void yearIsPickedFromTheLastFourYears() {
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, QJsonArray()));
        logIn("7");
        SPWEditClassViewController* screen = show(0, true);
        SPWEditClassCell* open = screen->editingCell();
        QVERIFY(Finger::tap(open->yearTextField()));
        QCOMPARE(StringPickerSheet::visibleSheets().size(), 1);
        StringPickerSheet* sheet = StringPickerSheet::visibleSheets().first();
        QCOMPARE(sheet->title(), QString("选择一个年份"));
        // The picker offers these four grades, preselects the first, and the tapped year field
        // does not become the first responder.
        QCOMPARE(sheet->rows(), (QStringList{"2023级", "2024级", "2025级", "2026级"}));
        QCOMPARE(sheet->selectedRow(), 0);
        QVERIFY(!open->yearTextField()->isFirstResponder());
        // Row 2 is "2025级"; the cell shows it at once and the model's open class takes it shortly
        // after, hence the QTRY.
        QVERIFY(StringPickerSheet::pickRow(2));
        QCOMPARE(open->selectedYear(), QString("2025级"));
        QTRY_COMPARE(screen->model().editingClass()->grade(), OptionalString("2025级"));
    }

    // In the first run: a year, a name confirmed by return, the batch, then the invitation.
    void firstRunAddsAClassAndGoesOn() {
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, QJsonArray()));
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(0));
        server().setReply("GET", "/api/School/GetInviteCode",
                          FixtureServer::envelope(0, QJsonObject{{"inviteCode", "YG000088"},
                                                                 {"schoolName", "彩虹幼儿园"}}));
        logIn("7");
        SPWEditClassViewController* screen = show(0, true);
        QVERIFY(Finger::tap(screen->editingCell()->yearTextField()));
        // Row 3 of the picker is "2026级", the grade the batch is expected to carry.
        QVERIFY(StringPickerSheet::pickRow(3));
        QVERIFY(Finger::tap(screen->editingCell()->classNameTextField()));
        QVERIFY(Finger::type("小一班"));
        // Return confirms the name; with the year already picked, the open class joins the adding
        // list and the add button takes the open row's place.
        QVERIFY(Finger::press(Qt::Key_Return));
        QTRY_COMPARE(screen->model().addingList().size(), 1);
        QVERIFY(screen->model().showAddButton());
        QVERIFY(Finger::tap(screen->finishButton()));
        QVERIFY(server().waitForHits("POST", "/api/school/CreateClasses", 1));
        const RecordedRequest sent = lastRequest("/api/school/CreateClasses");
        // The batch goes as form fields: the user's uid and the classes as JSON text.
        QCOMPARE(sent.form.value("uid"), QString("12"));
        QCOMPARE(batchLines(sent.form.value("classes")), QStringList{"小一班/2026级"});
        // After a saved batch in the first run the invitation screen is pushed, with a close
        // button.
        QTRY_VERIFY(qobject_cast<SPWInviteCodeViewController*>(m_navigation->topViewController()));
        auto* invite =
            qobject_cast<SPWInviteCodeViewController*>(m_navigation->topViewController());
        QVERIFY(invite->showCloseButton());
        // A second GetClasses request shows the list is fetched again after the save.
        QVERIFY(server().waitForHits("GET", "/api/school/GetClasses", 2));
    }

    // Adding from the home pops back after a saved batch.
    void addingFromTheHomePopsBack() {
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, QJsonArray()));
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(0));
        logIn("7");
        SPWEditClassViewController* screen = show(0, false);
        QVERIFY(Finger::tap(screen->editingCell()->yearTextField()));
        QVERIFY(StringPickerSheet::pickRow(0));
        // The name is set without typing or Return, so only the open row's field texts at finish
        // can bring the class into the batch.
        screen->editingCell()->classNameTextField()->setText("小二班");
        QVERIFY(Finger::tap(screen->finishButton()));
        // The screen pops back to the root once the batch is saved.
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        QCOMPARE(batchLines(lastRequest("/api/school/CreateClasses").form.value("classes")),
                 QStringList{"小二班/2023级"});
    }

    // A rename by return and one by leaving the field both reach the batch, once per class.
    void renameByReturnAndByEndOfEditing() {
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(0));
        SPWEditClassViewController* screen = showEditing();
        QCOMPARE(screen->editMode(), 2u);
        QCOMPARE(screen->rightBarButtonItem()->title(), QString("完成"));
        // Row 0 is renamed and confirmed with Return; row 1 is retyped and left without Return.
        QVERIFY(rename(screen, 0, "小二班"));
        SPWEditClassCell* second = cellAt(screen, 1);
        QVERIFY(Finger::retype(second->classNameTextField(), "中二班"));
        // Tapping elsewhere ends the editing.
        QVERIFY(Finger::tap(screen->tableView(), QPoint(30, 400)));
        QVERIFY(!TextField::firstResponder());
        QTRY_COMPARE(screen->model().editList().size(), 2);
        // Renamed again: still one entry.
        QVERIFY(rename(screen, 0, "小三班"));
        QTRY_COMPARE(screen->model().editList().last()->name(), OptionalString("小三班"));
        QCOMPARE(screen->model().editList().size(), 2);
        // "完成" both sends the batch and returns the screen to mode 1.
        QVERIFY(tapBarButton(screen));
        QCOMPARE(screen->editMode(), 1u);
        QVERIFY(server().waitForHits("POST", "/api/school/CreateClasses", 1));
        // Unchanged grades travel with the new names: 2024级 for id 12 and 2025级 for id 11.
        QCOMPARE(batchLines(lastRequest("/api/school/CreateClasses").form.value("classes")),
                 (QStringList{"中二班/2024级/12", "小三班/2025级/11"}));
    }

    // A name typed into a class's row is what the list holds and sends, however the director
    // leaves the field without Return: by "添加班级" (and a new class left the same way), by
    // another class's year, or by "完成".
    void renameWithoutReturnIsKept_data() {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("添加班级") << "add" << QStringList{"小二班/2025级/11", "新一班/2023级"};
        QTest::newRow("another class's year")
            << "year" << QStringList{"中一班/2023级/12", "小二班/2025级/11"};
        QTest::newRow("the year that completes a new class")
            << "new year" << QStringList{"小二班/2025级/11", "新一班/2023级"};
        QTest::newRow("完成") << "done" << QStringList{"小二班/2025级/11"};
    }
    void renameWithoutReturnIsKept() {
        QFETCH(QString, leave);
        QFETCH(QStringList, sent);
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(0));
        SPWEditClassViewController* screen = showEditing();
        QCOMPARE(screen->editMode(), 2u);
        // For this row a new class is opened and named first; without a year it stays the open
        // row.
        if (leave == "new year") {
            // A new class named first, its year still to come.
            QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
            QTRY_VERIFY(screen->editingCell());
            QVERIFY(Finger::tap(screen->editingCell()->classNameTextField()));
            QVERIFY(Finger::type("新一班"));
            QVERIFY(Finger::press(Qt::Key_Return));
        }
        // Row 0 is retyped and, in every row of this test, left without Return.
        QVERIFY(Finger::retype(cellAt(screen, 0)->classNameTextField(), "小二班"));
        if (leave == "new year") {
            // Picking 2023级 for the open class ends row 0's typing and completes the new class.
            QVERIFY(pickYearWhileTyping(screen->editingCell(), 0));
            QTRY_COMPARE(screen->model().addingList().size(), 1);
        } else if (leave == "add") {
            // Tapping the add row ends row 0's typing; the new class then gets 2023级 and a typed
            // name left for "完成" to collect from the open row.
            QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
            QTRY_VERIFY(screen->editingCell());
            QVERIFY(Finger::tap(screen->editingCell()->yearTextField()));
            QVERIFY(StringPickerSheet::pickRow(0));
            QVERIFY(Finger::tap(screen->editingCell()->classNameTextField()));
            QVERIFY(Finger::type("新一班"));
        } else if (leave == "year") {
            // Picking a year in row 1 ends row 0's typing, and 中一班 becomes an edit with 2023级.
            QVERIFY(pickYearWhileTyping(cellAt(screen, 1), 0));
            QTRY_COMPARE(cellAt(screen, 1)->data()->grade(), OptionalString("2023级"));
        }
        // In every case row 0 still shows the typed name when "完成" is tapped.
        QTRY_COMPARE(cellAt(screen, 0)->className(), QString("小二班"));
        QVERIFY(tapBarButton(screen));
        QVERIFY(server().waitForHits("POST", "/api/school/CreateClasses", 1));
        QStringList lines =
            batchLines(lastRequest("/api/school/CreateClasses").form.value("classes"));
        // Both sides are sorted, since these rows check what is sent, not its order.
        lines.sort();
        sent.sort();
        QCOMPARE(lines.join(" | "), sent.join(" | "));
    }

    void tooLongNameIsStoppedAndCut() {
        SPWEditClassViewController* screen = showEditing();
        // Thirteen letters measure 7, over the limit of 6, so Return raises the alert and the
        // field stays first responder.
        QVERIFY(rename(screen, 0, "abcdefghijklm"));
        SPWEditClassCell* first = cellAt(screen, 0);
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
        QCOMPARE(UiTestHooks::visiblePopups().first().message, QString("最多输入6个字"));
        QVERIFY(first->classNameTextField()->isFirstResponder());
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        // Leaving the field: the model hears the whole name, the field keeps six characters.
        TextField::resignFirstResponder();
        QCOMPARE(first->classNameTextField()->text(), QString("abcdef"));
        QCOMPARE(screen->model().editList().last()->name(), OptionalString("abcdefghijklm"));
        QVERIFY(tapBarButton(screen));
        // "完成" is refused with the batch's toast, and nothing is posted.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"班级名称最多6个字"});
        QCOMPARE(server().hits("POST", "/api/school/CreateClasses"), 0);
        // Nothing was saved, so editing goes on over what was typed: the list never shows a
        // name the server does not have.
        QCOMPARE(screen->editMode(), 2u);
        QCOMPARE(screen->rightBarButtonItem()->title(), QString("完成"));
        first = cellAt(screen, 0);
        QVERIFY(first->classNameTextField()->isEnabled());
        // Only the start is compared, since the field may show either the cut or the typed name.
        QVERIFY(first->classNameTextField()->text().startsWith("abcdef"));
    }

    // The list of classes scrolls, and a drag across the class name being typed selects it
    // instead of moving the list; a drag from another class's name, not being edited, moves the
    // list and begins no editing there.
    void aDragSelectsOnlyInTheNameBeingTyped() {
        SPWEditClassViewController* screen = editFromTheCentre();
        QVERIFY(screen);
        QString failure;
        // The check is given the field being edited, another class's name field and the expected
        // text; on failure it writes its reason into failure.
        QVERIFY2(FieldDragCheck::selectsOnlyInTheFieldBeingEdited(
                     screen->tableView(), cellAt(screen, 0)->classNameTextField(),
                     cellAt(screen, 1)->classNameTextField(), QStringLiteral("小一班"), &failure),
                 qPrintable(failure));
    }

    // Every "完成" answers a name that measures over 6, however the director typed it and left
    // the field: the open new class's name still being typed is stopped by the alert; once a tap
    // on another row has cut it back, the open row still lacks its year. An existing class's name
    // is stopped by the batch's toast, also once the field shows it cut back while the batch
    // holds it whole. Nothing is sent and editing goes on.
    void everyDoneAnswersATooLongName_data() {
        QTest::addColumn<int>("row"); // 3: the new class opened by "添加班级"
        // Where the director clicks another class's row before 完成: nowhere, its card beside the
        // year (no field, no button), or its year.
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("toast");
        QTest::newRow("new class, then 完成") << 3 << ""
                                              << "最多输入6个字"
                                              << "";
        // Each way of leaving adds one row for the new class and one for an existing class.
        for (const QString& leaveBy : {QStringLiteral("card"), QStringLiteral("year")}) {
            QTest::addRow("new class, another row's %s, then 完成", qPrintable(leaveBy))
                << 3 << leaveBy << ""
                << "请选择一个年份";
            QTest::addRow("existing class, another row's %s, then 完成", qPrintable(leaveBy))
                << 0 << leaveBy << ""
                << "班级名称最多6个字";
        }
        QTest::newRow("existing class, then 完成") << 0 << ""
                                                   << ""
                                                   << "班级名称最多6个字";
    }
    void everyDoneAnswersATooLongName() {
        QFETCH(int, row);
        QFETCH(QString, leaveBy);
        QFETCH(QString, alert);
        QFETCH(QString, toast);
        SPWEditClassViewController* screen = editFromTheCentre();
        QVERIFY(screen);
        QCOMPARE(screen->editMode(), 2u);
        // Eighteen letters measure 9 and fourteen measure 7, both over 6.
        const QString name = row == 3 ? "abcdefghijklmnopqr" : "abcdefghijklmn";
        if (row == 3) {
            // Row 3 is the add row; tapping it opens the new class in its place.
            QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
            QTRY_VERIFY(screen->editingCell());
        }
        SPWEditClassCell* edited = cellAt(screen, row);
        QVERIFY(Finger::retype(edited->classNameTextField(), name));
        if (!leaveBy.isEmpty()) {
            // The click only ends the name's editing, as a tap on the phone's keyboard cover
            // does: a year picker opened by it would take the press meant for 完成.
            if (leaveBy == "card")
                QVERIFY(Finger::tap(cellAt(screen, 1), QPoint(250, 20)));
            else
                QVERIFY(Finger::tap(cellAt(screen, 1)->yearTextField()));
            QVERIFY(!TextField::firstResponder());
            QVERIFY(StringPickerSheet::visibleSheets().isEmpty());
            // Once the field is left, it shows the first six characters of what was typed.
            QCOMPARE(cellAt(screen, row)->className(), name.left(6));
        }
        QVERIFY(tapBarButton(screen));
        // A name still being typed is answered by the alert, which must be dismissed; otherwise by
        // a toast with no alert.
        if (!alert.isEmpty()) {
            QTRY_COMPARE(UiTestHooks::visiblePopups().size(), 1);
            QCOMPARE(UiTestHooks::visiblePopups().first().message, alert);
            QVERIFY(ProgressOverlay::recentToasts().isEmpty());
            QVERIFY(UiTestHooks::tapPopupButton("确定"));
        } else {
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
            QVERIFY(UiTestHooks::visiblePopups().isEmpty());
        }
        // In every row nothing is posted and editing goes on under "完成".
        QCOMPARE(server().hits("POST", "/api/school/CreateClasses"), 0);
        QCOMPARE(screen->editMode(), 2u);
        QCOMPARE(screen->rightBarButtonItem()->title(), QString("完成"));
    }

    void deleteAndGraduateAskFirst_data() {
        QTest::addColumn<bool>("graduate");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        QTest::newRow("delete") << false << "/api/class/deleteClass"
                                << "删除将导致班级关联的老师和家长用户不可用，确定删除吗？"
                                << "删除班级成功";
        // The graduation question names the class by its grade and name, here "2024级 中一班".
        QTest::newRow("graduate") << true << "/api/school/graduation"
                                  << "确定要把2024级 中一班毕业"
                                  << "班级已毕业";
    }
    void deleteAndGraduateAskFirst() {
        QFETCH(bool, graduate);
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(QString, toast);
        server().setReply("POST", path, FixtureServer::envelope(0));
        SPWEditClassViewController* screen = showEditing();
        // The middle row holds the class with id 12, the one the request must name.
        SPWEditClassCell* middle = cellAt(screen, 1);
        QVERIFY(middle->deleteButton()->isVisible());
        QVERIFY(middle->graduateButton()->isVisible());
        Button* button = graduate ? middle->graduateButton() : middle->deleteButton();
        // "取消" sends nothing.
        QVERIFY(Finger::tap(button));
        QCOMPARE(UiTestHooks::visiblePopups().first().message, message);
        QCOMPARE(UiTestHooks::visiblePopups().first().buttonTitles, (QStringList{"取消", "确定"}));
        // Cancelling the question sends no request.
        QVERIFY(UiTestHooks::tapPopupButton("取消"));
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("POST", path), 0);
        QVERIFY(Finger::tap(button));
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(server().waitForHits("POST", path, 1));
        QCOMPARE(lastRequest(path).form.value("classId"), QString("12"));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        // Two classes remain, plus the add row makes three table rows, and id 13 has moved up to
        // row 1.
        QCOMPARE(screen->model().classesList().size(), 2);
        QCOMPARE(screen->tableView()->numberOfRows(0), 3);
        QCOMPARE(cellAt(screen, 1)->data()->classID(), OptionalString("13"));
    }

    // The row removed is the class's own, even when the rows moved while the reply travelled.
    void deletionRemovesTheClassNotAnIndex() {
        FixtureReply held = FixtureServer::envelope(0);
        // A held reply stays back until releaseAll(), so the rows can change while it is pending.
        held.hold = true;
        server().setReply("POST", "/api/class/deleteClass", held);
        server().setReply("POST", "/api/school/graduation", FixtureServer::envelope(0));
        SPWEditClassViewController* screen = showEditing();
        // Row 2 holds id 13, the class whose deletion is held.
        QVERIFY(Finger::tap(cellAt(screen, 2)->deleteButton()));
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(QTest::qWaitFor([&] { return server().heldCount() == 1; }));
        // Meanwhile the first class graduates and its row goes (the wait covers the window, so
        // the button is pressed directly).
        cellAt(screen, 0)->graduateAction();
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QTRY_COMPARE(screen->model().classesList().size(), 2);
        // The held deletion then removes id 13 wherever it now is, leaving only id 12.
        server().releaseAll();
        QTRY_COMPARE(screen->model().classesList().size(), 1);
        QCOMPARE(screen->model().classesList().first()->classID(), OptionalString("12"));
    }

    void newClassIsDeletedWithoutAsking() {
        SPWEditClassViewController* screen = showEditing();
        QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
        SPWEditClassCell* open = screen->editingCell();
        QVERIFY(Finger::tap(open->yearTextField()));
        // Row 1 of the picker is "2024级".
        QVERIFY(StringPickerSheet::pickRow(1));
        QVERIFY(Finger::tap(open->classNameTextField()));
        QVERIFY(Finger::type("新班"));
        QVERIFY(Finger::press(Qt::Key_Return));
        QTRY_COMPARE(screen->model().addingList().size(), 1);
        SPWEditClassCell* added = cellAt(screen, 3);
        // The row's cell shows the very record held in the adding list.
        QCOMPARE(added->data(), screen->model().addingList().first());
        QVERIFY(!added->graduateButton()->isVisible());
        QVERIFY(Finger::tap(added->deleteButton()));
        // A new class is removed without any question and without a request.
        QVERIFY(UiTestHooks::visiblePopups().isEmpty());
        QVERIFY(screen->model().addingList().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("POST", "/api/class/deleteClass"), 0);
    }

    // A refused batch: the list shows what the server holds (fetched again, no name shown
    // twice), and what was typed comes back in the open rows of the next edit, to be sent again.
    void failedBatchShowsTheServersListAndKeepsWhatWasTyped() {
        // The server refuses the batch with code 1009, which the screen shows as "已经有相同名称的记录存在了".
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(1009));
        SPWEditClassViewController* screen = showEditing();
        // Row 0 is renamed to 中一班, the name row 1 already has.
        QVERIFY(rename(screen, 0, "中一班"));
        QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
        SPWEditClassCell* open = screen->editingCell();
        QVERIFY(open);
        QVERIFY(Finger::tap(open->yearTextField()));
        QVERIFY(StringPickerSheet::pickRow(0));
        QVERIFY(Finger::tap(open->classNameTextField()));
        QVERIFY(Finger::type("大二班"));
        // "完成" is tapped while the open row holds 2023级 and a typed name, so its texts join the
        // batch.
        QVERIFY(tapBarButton(screen));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"已经有相同名称的记录存在了"});
        // Even refused, the screen returns to mode 1 and fetches the list again.
        QCOMPARE(screen->editMode(), 1u);
        QVERIFY(server().waitForHits("GET", "/api/school/GetClasses", 2));
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->tableView()->numberOfRows(0), 3);
        QStringList names;
        for (int row = 0; row < 3; ++row)
            names << cellAt(screen, row)->className();
        // The list shows the server's names, not the typed rename.
        QCOMPARE(names, (QStringList{"小一班", "中一班", "大一班"}));
        // The reason covers the window until its time is up.
        QTRY_VERIFY(ProgressOverlay::overlays().isEmpty());

        // Editing again brings back what was typed: the rename in row 0 and the new class in row
        // 3.
        QVERIFY(tapBarButton(screen));
        QCOMPARE(screen->editMode(), 2u);
        QCOMPARE(cellAt(screen, 0)->className(), QString("中一班"));
        QCOMPARE(cellAt(screen, 1)->className(), QString("中一班"));
        QCOMPARE(cellAt(screen, 3)->className(), QString("大二班"));
        QVERIFY(cellAt(screen, 0)->classNameTextField()->isEnabled());

        // Renamed again and sent: the one class, once, with its latest name, and the new one.
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(0));
        QVERIFY(rename(screen, 0, "小三班"));
        QVERIFY(tapBarButton(screen));
        // The second post carries the new class first, then the edit of id 11 with its latest
        // name.
        QVERIFY(server().waitForHits("POST", "/api/school/CreateClasses", 2));
        const QStringList sent =
            batchLines(lastRequest("/api/school/CreateClasses").form.value("classes"));
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent.first().startsWith("大二班/"));
        QCOMPARE(sent.last(), QString("小三班/2025级/11"));
    }

    // The refusal stays on screen over the list fetched after it: the list's reply takes its
    // progress down, and the reason must outlive that. When the list fails too, both are said.
    void refusalStaysUpOverTheListFetchedAfterIt_data() {
        QTest::addColumn<int>("listCode");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("list arrives")
            << 0 << "已经有相同名称的记录存在了" << QStringList{"小一班", "中一班", "大一班"};
        QTest::newRow("list fails")
            << 1010 << "已经有相同名称的记录存在了\n学校不存在" << QStringList();
    }
    void refusalStaysUpOverTheListFetchedAfterIt() {
        QFETCH(int, listCode);
        QFETCH(QString, toast);
        QFETCH(QStringList, names);
        server().setReply("POST", "/api/school/CreateClasses", FixtureServer::envelope(1009));
        SPWEditClassViewController* screen = showEditing();
        QVERIFY(rename(screen, 0, "中一班"));
        // The refetch that follows the refusal either returns the list or fails with code 1010.
        FixtureReply list = listCode == 0 ? FixtureServer::envelope(0, fetchedJson())
                                          : FixtureServer::envelope(listCode);
        list.hold = true;
        // Set after showEditing(), so only the refetch is held while the first fetch got the list.
        server().setReply("GET", "/api/school/GetClasses", list);
        QVERIFY(tapBarButton(screen));
        QVERIFY(server().waitForHits("POST", "/api/school/CreateClasses", 1));
        // The held request is the refetch, released only once the refusal has been handled.
        QTRY_COMPARE(server().heldCount(), 1);
        server().releaseAll();
        QVERIFY(ScreenTestFixture::settled());
        QStringList shown;
        for (int row = 0; row < screen->tableView()->numberOfRows(0); ++row)
            shown << cellAt(screen, row)->className();
        // When the list fails, the table has no rows, so no names are read.
        QCOMPARE(shown, names);
        QStringList onScreen;
        for (ProgressOverlay* overlay : ProgressOverlay::overlays(Application::shared()->window()))
            if (overlay->mode() == ProgressOverlay::Mode::Toast)
                onScreen << overlay->text();
        // Exactly one toast is on screen; when the list fails too, it holds both reasons on
        // separate lines.
        QCOMPARE(onScreen, QStringList{toast});
    }

    void keyboardCoverEndsEditing() {
        SPWEditClassViewController* screen = showEditing();
        QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
        SPWEditClassCell* open = screen->editingCell();
        QVERIFY(Finger::tap(open->classNameTextField()));
        // Fourteen letters, more than the field keeps once it is left.
        QVERIFY(Finger::type("abcdefghijklmn"));
        // The keyboard's appearance shows the clear view over the screen.
        Keyboard::postShown();
        QVERIFY(screen->clearView()->isVisible());
        // Hiding the keyboard removes the cover and ends the editing, leaving six characters in
        // the field.
        screen->HiddenKeyBoard();
        QVERIFY(!screen->clearView()->isVisible());
        QVERIFY(!TextField::firstResponder());
        QCOMPARE(open->className(), QString("abcdef"));
        // Posted so the keyboard's state is not left shown for the next test.
        Keyboard::postHidden();
    }

    void everyTextCanBeRead() {
        SPWEditClassViewController* screen = showEditing();
        QVERIFY(Finger::tap(screen->tableView()->cellForRow(IndexPath{0, 3})));
        // The screen is captured with the new class's row open, then every visible text is checked
        // for readability.
        QVERIFY(ScreenCheck::capture("class-management"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }
};

// Creates the application and runs the test slots; the moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_MAIN(EditClassTest)
#include "tst_editclass.moc"

// The parent's children: the child form in its two modes against the rights of the viewer, what
// a save sends, and the children list with its current child and pending relations.

#include "account/SPWParentInputInviteCodeViewController.h"
#include "app/SPWStoryboards.h"
#include "family/SPWChildListCell.h"
#include "family/SPWChildListViewController.h"
#include "family/SPWInputChildInfoViewController.h"
#include "family/SPWInputChildInfoViewModel.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "support/AvatarUpload.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWHeadButton.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

using Model = SPWInputChildInfoViewModel;
// Registers the model's Step and RightButton enums with Qt's meta-type system, which lets the
// data-driven tests below use them as QTest columns, QFETCH them and QCOMPARE them.
Q_DECLARE_METATYPE(Model::Step)
Q_DECLARE_METATYPE(Model::RightButton)

namespace {
// The logged-in user's id. A loaded child whose "parentId" equals this id makes the viewer the
// first parent. The default "40" stands for another parent.
const QString Uid = QStringLiteral("12");

// A child as "School/getChildInfo" gives it; `fields` replace or add keys.
QJsonObject child(const QJsonObject& fields = {}) {
    // With these defaults the viewer is not the first parent ("parentId" is "40") and the relation
    // code is "3", which init's kinds list titles "爷爷". The show-mode test expects the birthday to
    // read as 2020-01-01, and "headIcon" starts empty.
    QJsonObject info{{"childId", "301"}, {"childName", "张子轩"},    {"aliasName", "轩轩"},
                     {"gender", "1"},    {"birthday", "1577836800"}, {"foodProhibited", ""},
                     {"relation", "3"},  {"parentId", "40"},         {"headIcon", ""}};
    // QJsonObject::insert overwrites, so a null QJsonValue() in `fields` replaces a default with
    // null rather than dropping the key. A test that needs a key gone removes it afterwards.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        info.insert(it.key(), it.value());
    return info;
}

// Runs a fixture child through Model::valuesOf, giving the values a form holds for that child. A
// call with no arguments is the untouched default child, which still has its birthday and relation
// set.
Model::Values form(const QJsonObject& fields = {}) {
    return Model::valuesOf(child(fields));
}

// Gives the session a logged-in user: uid "12", identity "2", child 301 as current, token "tok".
// The login state is set before the user info is stored.
void logIn() {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(Uid);
    user->setIdentity(QStringLiteral("2"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(Uid, QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Drops "appkey" and "uid", which the comparisons here leave out, so only the form's own fields
// are compared. QMap::keys() is sorted, which is why every expected key list below is written in
// alphabetical order.
QStringList keysOf(const QMap<QString, QString>& fields) {
    QStringList keys = fields.keys();
    keys.removeAll("appkey");
    keys.removeAll("uid");
    return keys;
}
} // namespace

// Each test gets a fresh fixture server and a fresh navigation stack. Model tests build
// SPWInputChildInfoViewModel directly, while screen tests push real controllers and drive them
// with Finger taps.
class ChildrenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;

    // Instantiates `identifier` from the Login storyboard and casts it to T; qobject_cast gives
    // null if the scene is another class. `setup` runs before the push, so properties are in place
    // before the screen is shown, and the push is not animated.
    template <class T>
    T* push(const QString& identifier, std::function<void(T*)> setup = {}) {
        auto* screen = qobject_cast<T*>(Storyboard::instantiate(SPWStoryboards::Login, identifier));
        if (setup)
            setup(screen);
        m_navigation->pushViewController(screen, false);
        return screen;
    }
    // The child form in show mode for child 301, opened as the children list opens it.
    SPWInputChildInfoViewController* showChild(bool isCurrent = false) {
        // `isCurrent` selects the action title: modesAndRights expects "重新关联班级" for the current
        // child and "设置为当前孩子" otherwise. The prop parent "40" is not the logged-in user.
        return push<SPWInputChildInfoViewController>(
            "SPWInputChildInfoViewController", [isCurrent](SPWInputChildInfoViewController* s) {
                s->setChildId(QStringLiteral("301"));
                s->setPropStatus(QStringLiteral("1"));
                s->setIsCurrent(isCurrent);
                s->setPropParentId(QStringLiteral("40"));
            });
    }
    // Keeps only requests to "/api/" + `path`, in the order the server recorded them, so first()
    // is the earliest one. Callers wait with waitForHits before taking first(), so the list is not
    // empty.
    QList<RecordedRequest> sent(const QString& path) const {
        QList<RecordedRequest> list;
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            if (request.path == "/api/" + path)
                list << request;
        }
        return list;
    }

private Q_SLOTS:
    // The kinds reply is installed before the shared SPWParentHood is reset, so the fresh
    // instance's fetch receives three kinds (ids "1" to "3"). QTRY_VERIFY waits until they have
    // arrived, so relation codes resolve to titles in every test. A blank root ViewController then
    // becomes the window's root inside a new navigation stack.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        m_fixture->server().setReply(
            "GET", "/api/comment/getParenthoodList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}},
                                                  QJsonObject{{"id", "2"}, {"title", "妈妈"}},
                                                  QJsonObject{{"id", "3"}, {"title", "爷爷"}}}));
        SPWParentHood::resetSharedInstance();
        QTRY_VERIFY(SPWParentHood::sharedInstance()->parentHood().has_value());
        logIn();
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
    }
    // Resigns any focused text field first, then destroys the fixture and its server, then resets
    // the shared parenthood cache. This way no typing session or cached kinds carry into the next
    // test.
    void cleanup() {
        TextField::resignFirstResponder();
        m_fixture.reset();
        SPWParentHood::resetSharedInstance();
    }

    // ---- the child form as a state machine

    void modesAndRights_data() {
        // The first four columns feed the model's constructor; an empty string becomes nullopt
        // through the `text` lambda in modesAndRights. The last three are what the model must
        // answer.
        QTest::addColumn<QString>("childId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("isCurrent");
        QTest::addColumn<QString>("propParentId");
        // The loaded child's "parentId" and "relation"; an empty parent: nothing loaded.
        QTest::addColumn<QString>("parentId");
        // The relation code of the loaded child. It only takes effect when "parentId" is
        // non-empty, because otherwise childLoaded is never called.
        QTest::addColumn<QString>("relation");
        QTest::addColumn<Model::RightButton>("right");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("hints");

        using R = Model::RightButton;
        // Marks rows where actionTitle() returns no value. The test compares `value_or("(kept)")`,
        // so this marker can only match an empty optional.
        const QString keep = "(kept)";
        // Creation: no child id, so there is no right button, one hint row, and the fields are
        // enabled, since areFieldsEnabled is expected to equal childId.isEmpty().
        QTest::newRow("creation") << ""
                                  << "" << false << ""
                                  << ""
                                  << "" << R::None << keep << 1;
        // A shown child before its info arrives has no Edit button yet, though the action title is
        // already set from status and isCurrent.
        QTest::newRow("shown, not loaded yet") << "301"
                                               << "1" << false << "40"
                                               << ""
                                               << "" << R::None << "设置为当前孩子" << 0;
        // The loaded "parentId" equals Uid, so the viewer is the first parent and gets Edit even
        // with relation "3", which the "grandfather" row refuses.
        QTest::newRow("first parent")
            << "301"
            << "1" << false << "40" << Uid << "3" << R::Edit << "设置为当前孩子" << 0;
        // Another parent is first parent here. Relation codes "1" and "2" still get Edit.
        QTest::newRow("father") << "301"
                                << "1" << false << "40"
                                << "40"
                                << "1" << R::Edit << "设置为当前孩子" << 0;
        QTest::newRow("mother") << "301"
                                << "1" << false << "40"
                                << "40"
                                << "2" << R::Edit << "设置为当前孩子" << 0;
        // Same as the father and mother rows but with relation "3": no right button, so
        // editPressed must return Step::None.
        QTest::newRow("grandfather") << "301"
                                     << "1" << false << "40"
                                     << "40"
                                     << "3" << R::None << "设置为当前孩子" << 0;
        // The current child keeps Edit for relation "1" but swaps the action title to "重新关联班级".
        QTest::newRow("current child") << "301"
                                       << "1" << true << "40"
                                       << "40"
                                       << "1" << R::Edit << "重新关联班级" << 0;
        // Status "3" with propParentId equal to Uid gives "重新关联班级" and no button, because the
        // loaded relation is "3". The next row shows that the same status with another prop parent
        // keeps "设置为当前孩子".
        QTest::newRow("removed, user is first parent") << "301"
                                                       << "3" << false << Uid << "40"
                                                       << "3" << R::None << "重新关联班级" << 0;
        QTest::newRow("removed, another first parent") << "301"
                                                       << "3" << false << "40"
                                                       << "40"
                                                       << "1" << R::Edit << "设置为当前孩子" << 0;
    }
    // A pure model test: no screen or server is involved, only the view-model's answers for one
    // row.
    void modesAndRights() {
        QFETCH(QString, childId);
        QFETCH(QString, status);
        QFETCH(bool, isCurrent);
        QFETCH(QString, propParentId);
        QFETCH(QString, parentId);
        QFETCH(QString, relation);
        QFETCH(Model::RightButton, right);
        QFETCH(QString, action);
        QFETCH(int, hints);

        // Maps "" to nullopt, so the "creation" row builds the model exactly as
        // creationChecksInOrder does, with no child id, status or prop parent.
        const auto text = [](const QString& value) -> OptionalString {
            return value.isEmpty() ? OptionalString() : OptionalString(value);
        };
        // Uid is passed as the viewer, which is what the loaded "parentId" is compared against in
        // the "first parent" rows.
        Model model(text(childId), text(status), isCurrent, text(propParentId), Uid);
        if (!parentId.isEmpty())
            model.childLoaded(child({{"parentId", parentId}, {"relation", relation}}));
        QCOMPARE(model.rightButton(), right);
        QCOMPARE(model.actionTitle().value_or("(kept)"), action);
        QCOMPARE(model.hintRows(), hints);
        QCOMPARE(model.areFieldsEnabled(), childId.isEmpty());
        // Editing opens only where the button is; it hides the action button until saved.
        const Model::Step step = model.editPressed(form()).step;
        QCOMPARE(step, right == Model::RightButton::Edit ? Model::Step::Reload : Model::Step::None);
        QCOMPARE(model.isEditing(), right == Model::RightButton::Edit);
        QCOMPARE(model.isActionButtonHidden(), right == Model::RightButton::Edit);
    }

    void creationChecksInOrder_data() {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("toast");
        // Each row leaves out one value; gender counts only once chosen.
        const QJsonObject none{{"childName", ""}};
        QTest::newRow("nothing") << none << "请输入名字";
        // A null gender replaces the default "1", so valuesOf yields no gender and the creation
        // check asks for it.
        QTest::newRow("no gender chosen") << QJsonObject{{"gender", QJsonValue()}} << "请选择性别";
        // "(null)" is the birthday text this row uses to mean no birthday was picked.
        QTest::newRow("no birthday") << QJsonObject{{"birthday", "(null)"}} << "请选择生日";
        QTest::newRow("no relation")
            << QJsonObject{{"relation", QJsonValue()}} << "请选择您与孩子的关系";
        QTest::newRow("complete") << QJsonObject{} << "";
    }
    // A creation model with all optionals empty. actionPressed returns Step::Save with empty text
    // when every check passes, and otherwise Step::Toast carrying the message.
    void creationChecksInOrder() {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, toast);
        Model model(std::nullopt, std::nullopt, false, std::nullopt, Uid);
        const Model::Next next = model.actionPressed(form(fields));
        QCOMPARE(next.text, toast);
        QCOMPARE(next.step, toast.isEmpty() ? Model::Step::Save : Model::Step::Toast);
    }

    // A save sends the form as it stands, changed or not; the birthday and the relation only
    // when picked in the form, the picture only once uploaded.
    void showSaveSendsTheForm_data() {
        QTest::addColumn<QJsonObject>("edited");
        QTest::addColumn<QStringList>("sent");
        // The keys a show-mode save always carries. They stay the same when the nickname is
        // emptied, so an empty text is still sent.
        const QStringList texts{"aliasName", "childName", "foodProhibited", "gender"};
        QTest::newRow("nothing picked")
            << QJsonObject{{"birthday", "(null)"}, {"relation", QJsonValue()}} << texts;
        QTest::newRow("nickname emptied, nothing picked")
            << QJsonObject{{"aliasName", ""}, {"birthday", "(null)"}, {"relation", QJsonValue()}}
            << texts;
        // form() with no edits keeps the loaded birthday and relation, which here count as picked,
        // so "birthday" and "relationId" join the texts.
        QTest::newRow("the same birthday and relation picked again")
            << QJsonObject{} << QStringList{"aliasName",      "birthday", "childName",
                                            "foodProhibited", "gender",   "relationId"};
    }
    void showSaveSendsTheForm() {
        QFETCH(QJsonObject, edited);
        QFETCH(QStringList, sent);
        // A loaded "parentId" of Uid makes the viewer first parent, so the first editPressed
        // enters editing. The second, with the edited values, returns Step::Save, and the model
        // stays in editing until the save completes.
        Model model(QStringLiteral("301"), QStringLiteral("1"), false, QStringLiteral("40"), Uid);
        model.childLoaded(child({{"parentId", Uid}}));
        model.editPressed(form());
        const Model::Next next = model.editPressed(form(edited));
        QStringList keys;
        const Model::Values& v = next.values;
        // Maps each optional in the returned values to the key it is listed under; the relation is
        // listed as "relationId". "headIcon" never appears in the expected lists, so the fixture's
        // empty icon must give no value.
        for (const auto& [key, set] : {std::pair{"childName", v.childName.has_value()},
                                       {"aliasName", v.aliasName.has_value()},
                                       {"gender", v.gender.has_value()},
                                       {"birthday", v.birthday.has_value()},
                                       {"foodProhibited", v.foodProhibited.has_value()},
                                       {"relationId", v.relationId.has_value()},
                                       {"headIcon", v.headIcon.has_value()}}) {
            if (set)
                keys << key;
        }
        // Sorting makes the comparison independent of the order of the pairs above; the expected
        // lists are alphabetical.
        keys.sort();
        QCOMPARE(keys, sent);
        QCOMPARE(next.step, Model::Step::Save);
        QVERIFY(model.isEditing());
    }

    // What a save sends for the gender: a new child as the field shows it ("男" before any
    // pick), a child shown here only with the code the field holds.
    void genderSent_data() {
        // `held` is the gender code the field stores, and `shown` is its displayed text. The
        // display text alone decides only for a new child: untouched "男" sends "1". A shown child
        // sends `held` as is: nothing when there is none, and "0" even though "男" is displayed.
        QTest::addColumn<bool>("create");
        QTest::addColumn<OptionalString>("held");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<OptionalString>("sent");
        QTest::newRow("new, untouched") << true << OptionalString() << "男" << OptionalString("1");
        QTest::newRow("new, girl picked")
            << true << OptionalString("2") << "女" << OptionalString("2");
        QTest::newRow("shown without a gender")
            << false << OptionalString() << "男" << OptionalString();
        QTest::newRow("shown girl") << false << OptionalString("2") << "女" << OptionalString("2");
        QTest::newRow("shown, an odd code")
            << false << OptionalString("0") << "男" << OptionalString("0");
    }
    void genderSent() {
        QFETCH(bool, create);
        QFETCH(OptionalString, held);
        QFETCH(QString, shown);
        QFETCH(OptionalString, sent);
        // Only creation versus show matters for genderToSend here; status, isCurrent and the prop
        // parent are the same in every row.
        const Model model(create ? OptionalString() : OptionalString("301"), QStringLiteral("1"),
                          false, QStringLiteral("40"), Uid);
        QCOMPARE(model.genderToSend(held, shown), sent);
    }

    // ---- the child form on screen

    void showModeEditsWithANewAvatar() {
        // Lets the fixture server answer avatar uploads; the saved "headIcon" is expected to start
        // with AvatarUpload::Bucket and "/".
        AvatarUpload avatars(m_fixture->server());
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(0, child({{"parentId", Uid}})));
        m_fixture->server().setReply("POST", "/api/user/updateChildInfo",
                                     FixtureServer::envelope(0));
        SPWInputChildInfoViewController* screen = showChild();
        // The title is already the show-mode one right after the push, before the child info
        // arrives.
        QCOMPARE(screen->title(), QString("孩子详情"));
        // A right button and no progress overlay together mean the getChildInfo reply has been
        // applied.
        QTRY_VERIFY(screen->rightBarButton() && !ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->nameTextField()->text(), QString("张子轩"));
        QCOMPARE(screen->birthdayTextField()->text(), QString("2020-01-01"));
        // Relation "3" is resolved to its title through the kinds init loaded.
        QCOMPARE(screen->relationTextField()->text(), QString("爷爷"));
        QCOMPARE(screen->genderTextField()->selectedGender(), OptionalString("1"));
        QCOMPARE(screen->actionButton()->title(), QString("设置为当前孩子"));
        QVERIFY(!screen->nameTextField()->isEnabled());
        // Captures a reference image, then expects every text on the screen to be readable; the
        // joined list of unreadable texts must be empty.
        QVERIFY(ScreenCheck::capture("child-form-show"));
        QTRY_COMPARE(ScreenCheck::unreadableTexts(screen->view()).join(", "), QString());

        NavigationBar* bar = m_navigation->navigationBar();
        // Entering edit turns the right button into "完成" and hides the action button, as
        // modesAndRights expects from the model.
        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QCOMPARE(screen->rightBarButton()->title(), QString("完成"));
        QVERIFY(screen->actionButton()->isHidden());
        QVERIFY(AvatarUpload::pick(screen->headButton()));
        QVERIFY(Finger::tap(screen->foodProhibitTextField()));
        QVERIFY(Finger::type("花生"));
        // The second tap on the same button saves; the test waits for exactly one POST.
        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/updateChildInfo", 1));
        const RecordedRequest save = sent("user/updateChildInfo").first();
        // Every text as it stands; the birthday and relation were not picked again.
        QCOMPARE(keysOf(save.form), QStringList({"aliasName", "childId", "childName",
                                                 "foodProhibited", "gender", "headIcon"}));
        QCOMPARE(save.form.value("childName"), QString("张子轩"));
        QCOMPARE(save.form.value("foodProhibited"), QString("花生"));
        QVERIFY(save.form.value("headIcon").startsWith(AvatarUpload::Bucket + "/"));
        // After a successful reply the form leaves editing: the button reads "编辑" again, the
        // fields lock, the action button returns and no toast was shown.
        QTRY_COMPARE(screen->rightBarButton()->title(), QString("编辑"));
        QVERIFY(!screen->foodProhibitTextField()->isEnabled());
        QVERIFY(!screen->actionButton()->isHidden());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The relation kinds are asked for again once the child has loaded; their late reply must
    // not put the loaded relation back over the one the parent picked.
    void pickedRelationStandsWhenTheKindsComeAgain() {
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(0, child({{"parentId", Uid}})));
        m_fixture->server().setReply("POST", "/api/user/updateChildInfo",
                                     FixtureServer::envelope(0));
        FixtureReply kinds =
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}},
                                                  QJsonObject{{"id", "2"}, {"title", "妈妈"}},
                                                  QJsonObject{{"id", "3"}, {"title", "爷爷"}}});
        // The held reply stays with the server until released. init's fetch was answered earlier,
        // so the second hit awaited below is the form's own request, and that one waits.
        kinds.hold = true;
        m_fixture->server().setReply("GET", "/api/comment/getParenthoodList", kinds);
        SPWInputChildInfoViewController* screen = showChild();
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/comment/getParenthoodList", 2));
        QTRY_VERIFY(screen->rightBarButton() && !ProgressOverlay::isProgressVisible());
        // The relation title shows before the held kinds come back, resolved from the shared cache
        // that init filled.
        QCOMPARE(screen->relationTextField()->text(), QString("爷爷"));

        NavigationBar* bar = m_navigation->navigationBar();
        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QVERIFY(Finger::tap(screen->relationTextField()));
        // Row 1 is the second kind, id "2", titled "妈妈".
        QVERIFY(StringPickerSheet::pickRow(1));
        QCOMPARE(screen->relationTextField()->text(), QString("妈妈"));
        // Delivers the late kinds reply while the form is still editing. After settling, the
        // picked relation must still be shown.
        m_fixture->server().releaseHeld();
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(screen->relationTextField()->text(), QString("妈妈"));

        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/updateChildInfo", 1));
        // The picked id is sent, not the loaded "3".
        QCOMPARE(sent("user/updateChildInfo").first().form.value("relationId"), QString("2"));
        QTRY_COMPARE(screen->rightBarButton()->title(), QString("编辑"));
        QCOMPARE(screen->relationTextField()->text(), QString("妈妈"));
    }

    // The relation kinds may come late, or not at all when their fetch fails (the launch-time
    // one failed too): the loaded child fills the form anyway, so an edit saved before or
    // without them sends the child's own texts, never empty ones.
    void loadedChildFillsTheFormWithoutTheKinds_data() {
        // `held`: the kinds reply is held and delivered while editing. Otherwise the server
        // refuses it with code 1099, and the relation field stays empty.
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("relation");
        QTest::newRow("kinds arrive while editing") << true << "爷爷";
        QTest::newRow("kinds refused") << false << "";
    }
    void loadedChildFillsTheFormWithoutTheKinds() {
        QFETCH(bool, held);
        QFETCH(QString, relation);
        m_fixture->server().setReply(
            "GET", "/api/School/getChildInfo",
            FixtureServer::envelope(0, child({{"parentId", Uid}, {"foodProhibited", "海鲜过敏"}})));
        m_fixture->server().setReply("POST", "/api/user/updateChildInfo",
                                     FixtureServer::envelope(0));
        FixtureReply kinds = held ? FixtureServer::envelope(
                                        0, QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}},
                                                      QJsonObject{{"id", "2"}, {"title", "妈妈"}},
                                                      QJsonObject{{"id", "3"}, {"title", "爷爷"}}})
                                  : FixtureServer::envelope(1099, {}, QString("服务器繁忙"));
        kinds.hold = held;
        m_fixture->server().setReply("GET", "/api/comment/getParenthoodList", kinds);
        // The reset comes after the new reply is installed, so the fresh cache's fetch gets this
        // reply too: held, or refused.
        SPWParentHood::resetSharedInstance();

        SPWInputChildInfoViewController* screen = showChild();
        // The fresh cache's own fetch and the form's.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/comment/getParenthoodList", 2));
        QTRY_VERIFY(screen->rightBarButton() && !ProgressOverlay::isProgressVisible());
        // The cache has no kinds here, held or refused, yet every other field is already filled
        // from the loaded child.
        QVERIFY(!SPWParentHood::sharedInstance()->parentHood().has_value());
        QCOMPARE(screen->nameTextField()->text(), QString("张子轩"));
        QCOMPARE(screen->nickNameTextField()->text(), QString("轩轩"));
        QCOMPARE(screen->genderTextField()->text(), QString("男"));
        QCOMPARE(screen->birthdayTextField()->text(), QString("2020-01-01"));
        QCOMPARE(screen->foodProhibitTextField()->text(), QString("海鲜过敏"));

        NavigationBar* bar = m_navigation->navigationBar();
        // Editing starts before the kinds are released, so their arrival lands on a form that is
        // being edited.
        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QCOMPARE(screen->rightBarButton()->title(), QString("完成"));
        // releaseAll answers both held requests; in the refused case nothing is held and this only
        // lets the test settle.
        m_fixture->server().releaseAll();
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(screen->relationTextField()->text(), relation);
        QCOMPARE(screen->nameTextField()->text(), QString("张子轩"));

        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/updateChildInfo", 1));
        const RecordedRequest save = sent("user/updateChildInfo").first();
        // Neither "birthday" nor "relationId" is sent, since neither was picked. "gender" carries
        // the child's own "1".
        QCOMPARE(keysOf(save.form),
                 QStringList({"aliasName", "childId", "childName", "foodProhibited", "gender"}));
        QCOMPARE(save.form.value("childName"), QString("张子轩"));
        QCOMPARE(save.form.value("aliasName"), QString("轩轩"));
        QCOMPARE(save.form.value("gender"), QString("1"));
        QCOMPARE(save.form.value("foodProhibited"), QString("海鲜过敏"));
    }

    // A child the server holds without a gender shows "男", and a save that changes nothing
    // still sends no gender over it.
    void childWithoutGenderIsSavedWithoutOne() {
        QJsonObject info = child({{"parentId", Uid}});
        // Removed rather than nulled, because child() can only overwrite keys.
        info.remove("gender");
        // One approved child ("relationStatus" "1"), so tapping its row opens the form instead of
        // showing a pending toast.
        m_fixture->server().setReply(
            "GET", "/api/School/getUserChildList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"childId", "301"},
                                                              {"childName", "张子轩"},
                                                              {"is_current", false},
                                                              {"relationStatus", "1"},
                                                              {"status", "1"}}}));
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(0, info));
        m_fixture->server().setReply("POST", "/api/user/updateChildInfo",
                                     FixtureServer::envelope(0));
        auto* list = new SPWChildListViewController;
        list->setPropParentId(Uid);
        m_navigation->pushViewController(list, false);
        // The list gives each child its own section, with the cell at row 0.
        QTRY_COMPARE(list->tableView()->numberOfSections(), 1);
        QVERIFY(Finger::tap(list->tableView()->cellForRow({0, 0})));
        auto* screen =
            qobject_cast<SPWInputChildInfoViewController*>(m_navigation->topViewController());
        QVERIFY(screen);
        QTRY_VERIFY(screen->rightBarButton() && !ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->genderTextField()->text(), QString("男"));

        NavigationBar* bar = m_navigation->navigationBar();
        // Two taps with nothing changed in between: the first enters editing, the second saves.
        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QVERIFY(Finger::tap(bar->widgetForItem(screen->rightBarButton())));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/updateChildInfo", 1));
        const RecordedRequest save = sent("user/updateChildInfo").first();
        // No "gender" key: a shown child without a stored code sends none, even though the field
        // reads "男", matching genderSent's "shown without a gender" row.
        QCOMPARE(keysOf(save.form),
                 QStringList({"aliasName", "childId", "childName", "foodProhibited"}));
    }

    // A new child as a parent enters it: the gender is left as shown ("男"), the birthday comes
    // from the bottom-sheet picker, and the save sends what the form shows.
    void creationSendsTheShownGenderAndThePickedBirthday() {
        // A successful creation reply carrying the new child's id.
        m_fixture->server().setReply("POST", "/api/child/createChildInfo",
                                     FixtureServer::envelope(0, QJsonObject{{"childId", "302"}}));
        // No setup, so the form has no child id and opens in creation mode.
        auto* form = push<SPWInputChildInfoViewController>("SPWInputChildInfoViewController");
        QVERIFY(Finger::tap(form->nameTextField()));
        QVERIFY(Finger::type("郑小米"));
        QCOMPARE(form->genderTextField()->text(), QString("男"));

        QVERIFY(Finger::tap(form->birthdayTextField()));
        // newest() is the most recently opened date sheet; it must be the one the form holds.
        DatePickerSheet* picker = DatePickerSheet::newest();
        QVERIFY(picker && picker == form->birthdaySheet());
        QCOMPARE(picker->sheet()->title(), QString("选择生日"));
        // The picker opens on today's date from Clock, has no lower bound, and stops at today.
        const QDate today = Clock::now().date();
        QCOMPARE(picker->date(), today);
        QVERIFY(!picker->minimumDate().isValid());
        QCOMPARE(picker->maximumDate(), today);
        // The panel that went before stopped at 2010; this one goes back further.
        picker->setDate(QDate(2008, 3, 9));
        QCOMPARE(picker->date(), QDate(2008, 3, 9));
        // Confirms a date through the sheet; the field then shows it as year-month-day.
        QVERIFY(DatePickerSheet::pickDate(QDate(2021, 6, 1)));
        QCOMPARE(form->birthdayTextField()->text(), QString("2021-06-01"));

        QVERIFY(Finger::tap(form->relationTextField()));
        // Row 1 gives relation id "2", as the assertion on the request below checks.
        QVERIFY(StringPickerSheet::pickRow(1));
        // In creation mode the action button submits. The untouched gender passes the check and is
        // sent as "1".
        QVERIFY(Finger::tap(form->actionButton()));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/child/createChildInfo", 1));
        QVERIFY(!ProgressOverlay::recentToasts().contains("请选择性别"));
        const RecordedRequest create = sent("child/createChildInfo").first();
        QCOMPARE(create.form.value("gender"), QString("1"));
        QCOMPARE(create.form.value("childName"), QString("郑小米"));
        QCOMPARE(create.form.value("relationId"), QString("2"));
        // The birthday is sent as seconds since the epoch at the start of that day in local time.
        QCOMPARE(create.form.value("birthday"),
                 QString::number(QDate(2021, 6, 1).startOfDay().toSecsSinceEpoch()));
    }

    // Each opening of the picker is one sheet, the form's: closing the form takes it away, and
    // nothing of it stays on the window.
    void birthdayPickerGoesWithTheForm() {
        // QPointer lets the test observe the form being deleted once it is popped.
        QPointer<SPWInputChildInfoViewController> form =
            push<SPWInputChildInfoViewController>("SPWInputChildInfoViewController");
        QWidget* window = Application::shared()->window();
        QVERIFY(Finger::tap(form->birthdayTextField()));
        QVERIFY(DatePickerSheet::pickDate(QDate(2021, 6, 1)));
        // Confirming a date closes the first sheet, so a second tap must open a new one.
        QTRY_VERIFY(!DatePickerSheet::newest());
        QVERIFY(Finger::tap(form->birthdayTextField()));
        QTRY_VERIFY(DatePickerSheet::newest());
        // Guards the second sheet so the test can check that it is destroyed along with the form.
        QPointer<PickerSheet> open = DatePickerSheet::newest()->sheet();
        // Popping without animation must delete the form, its open sheet, and any PickerSheet left
        // on the window.
        m_navigation->popViewController(false);
        QTRY_VERIFY(!form);
        QVERIFY(!open);
        QVERIFY(!DatePickerSheet::newest());
        QTRY_VERIFY(window->findChildren<PickerSheet*>().isEmpty());
    }

    void failedFetchOffersNothingToSave() {
        // An error envelope (code 1011, no data, a message) in place of the child info.
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(1011,
                                                             QJsonValue(QJsonValue::Undefined),
                                                             QStringLiteral("孩子不存在")));
        SPWInputChildInfoViewController* screen = showChild();
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/School/getChildInfo", 1));
        // The failure surfaces as a toast, and the form stays locked and empty with no right
        // button, so there is nothing to edit or save.
        QTRY_VERIFY(!ProgressOverlay::recentToasts().isEmpty());
        QVERIFY(!screen->rightBarButton());
        QVERIFY(!screen->nameTextField()->isEnabled());
        QVERIFY(screen->nameTextField()->text().isEmpty());
    }

    void currentChildLinksAnotherClass() {
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(0, child()));
        // The action title is set from isCurrent before the info loads. After the load, the action
        // opens the invite-code entry for child 301.
        SPWInputChildInfoViewController* screen = showChild(true);
        QCOMPARE(screen->actionButton()->title(), QString("重新关联班级"));
        QTRY_VERIFY(!screen->childInfo().isEmpty() && !ProgressOverlay::isProgressVisible());
        QVERIFY(Finger::tap(screen->actionButton()));
        auto* entry = qobject_cast<SPWParentInputInviteCodeViewController*>(
            m_navigation->topViewController());
        QVERIFY(entry);
        QCOMPARE(entry->propChildId(), OptionalString("301"));
    }

    void otherChildBecomesCurrent() {
        // The child is not current, so the action asks for confirmation before switching.
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(0, child()));
        m_fixture->server().setReply("GET", "/api/parent/switchCurrentChild",
                                     FixtureServer::envelope(0));
        SPWInputChildInfoViewController* screen = showChild();
        QTRY_VERIFY(!screen->childInfo().isEmpty() && !ProgressOverlay::isProgressVisible());
        QVERIFY(Finger::tap(screen->actionButton()));
        QCOMPARE(UiTestHooks::visiblePopups().last().message, QString("确定要切换到这个孩子吗？"));
        // Confirming sends the switch with "childId" in the query, pops back to the root and
        // leaves 301 as the session's current child.
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        QCOMPARE(sent("parent/switchCurrentChild").first().query.value("childId"), QString("301"));
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->nowChildID(), OptionalString("301"));
    }

    // ---- the children list

    void listMarksEachChildByItsOwnState() {
        // Three children, one state each: 301 current, 302 with a pending relation
        // ("relationStatus" "0"), 303 with status "3".
        const QJsonArray first{QJsonObject{{"childId", "301"},
                                           {"childName", "张子轩"},
                                           {"is_current", true},
                                           {"relationStatus", "1"},
                                           {"status", "1"}},
                               QJsonObject{{"childId", "302"},
                                           {"childName", "张小雨"},
                                           {"is_current", false},
                                           {"relationStatus", "0"},
                                           {"status", "1"}},
                               QJsonObject{{"childId", "303"},
                                           {"childName", "张乐乐"},
                                           {"is_current", false},
                                           {"relationStatus", "1"},
                                           {"status", "3"}}};
        // Back from the form the states have moved: 302 approved and current, 301 pending.
        const QJsonArray second{QJsonObject{{"childId", "302"},
                                            {"childName", "张小雨"},
                                            {"is_current", true},
                                            {"relationStatus", "1"},
                                            {"status", "1"}},
                                QJsonObject{{"childId", "301"},
                                            {"childName", "张子轩"},
                                            {"is_current", false},
                                            {"relationStatus", "0"},
                                            {"status", "1"}}};
        // The first reply serves the first load. The second is served when the list loads again on
        // returning from the form.
        m_fixture->server().queueReplies(
            "GET", "/api/School/getUserChildList",
            {FixtureServer::envelope(0, first), FixtureServer::envelope(0, second)});
        m_fixture->server().setReply("GET", "/api/School/getChildInfo",
                                     FixtureServer::envelope(0, child()));
        // As the parent's centre opens it.
        auto* list = new SPWChildListViewController;
        // Another parent's id as the prop, which the opened form receives unchanged.
        list->setPropParentId(QStringLiteral("40"));
        m_navigation->pushViewController(list, false);
        TableView* table = list->tableView();
        // Reads the cell at row 0 of each section: whether the current marker, the pending image
        // and the top separator are visible, printed as 1 or 0.
        const auto states = [table] {
            QStringList rows;
            for (int section = 0; section < table->numberOfSections(); ++section) {
                auto* cell = static_cast<SPWChildListCell*>(table->cellForRow({section, 0}));
                rows << QStringLiteral("%1 current=%2 pending=%3 line=%4")
                            .arg(cell->nameLabel()->text())
                            .arg(!cell->currentChild()->isHidden())
                            .arg(!cell->propLimitImage()->isHidden())
                            .arg(!cell->topSeperator()->isHidden());
            }
            return rows;
        };
        QTRY_COMPARE(table->numberOfSections(), 3);
        // Only the first section hides its top separator. The status-"3" child is neither current
        // nor pending.
        QCOMPARE(states(), QStringList({"张子轩 current=1 pending=0 line=0",
                                        "张小雨 current=0 pending=1 line=1",
                                        "张乐乐 current=0 pending=0 line=1"}));
        QVERIFY(ScreenCheck::capture("child-list"));
        QTRY_COMPARE(ScreenCheck::unreadableTexts(list->view()).join(", "), QString());

        // A pending relation opens nothing.
        QVERIFY(Finger::tap(table->cellForRow({1, 0})));
        // The pending child shows a toast and no form is pushed, so the list stays on top.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"待审核"});
        QCOMPARE(m_navigation->topViewController(), list);

        // The toast covers the list until it fades.
        QTRY_VERIFY_WITH_TIMEOUT(
            Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty(), 30000);
        // Tapping the status-"3" child opens the form with the list's values: its id, status "3",
        // not current, and the list's prop parent.
        QVERIFY(Finger::tap(table->cellForRow({2, 0})));
        auto* form =
            qobject_cast<SPWInputChildInfoViewController*>(m_navigation->topViewController());
        QVERIFY(form);
        QCOMPARE(form->childId(), OptionalString("303"));
        QCOMPARE(form->propStatus(), OptionalString("3"));
        QCOMPARE(form->isCurrent(), false);
        QCOMPARE(form->propParentId(), OptionalString("40"));

        // Returning to the list loads it again from the second reply. Its order and states replace
        // the old rows, and the current child now comes first.
        m_navigation->popViewController(false);
        QTRY_COMPARE(table->numberOfSections(), 2);
        QCOMPARE(states(), QStringList({"张小雨 current=1 pending=0 line=0",
                                        "张子轩 current=0 pending=1 line=1"}));
    }
};

// Creates the application and runs every private slot in order, each wrapped in init and cleanup.
// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ChildrenTest)
#include "tst_children.moc"

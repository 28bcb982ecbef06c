/*
 * Tests that Storyboard builds screens from registered factories, either by storyboard name and
 * identifier or by class, and runs segues from a source screen to a freshly made destination. When
 * a lookup fails, the test expects a critical log line and a null result. Source records each
 * segue it prepares and passes the sender string to its Detail destination. It also notes whether
 * Detail was already on the navigation stack, which shows whether preparation ran before the push.
 * cleanup clears every registration, the shared application and the log sink, so each test starts
 * with nothing registered.
 */
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

#include <QTest>

namespace {
// Destination screen for the segue tests. Its fields are written only by Source::prepareForSegue.
class Detail : public ViewController {
    Q_OBJECT
public:
    QString leaveId;
    // Starts true, so a false value can only come from a prepareForSegue that found Detail missing
    // from the stack.
    bool wasOnStackWhenPrepared = true;
};

class Source : public ViewController {
    Q_OBJECT
public:
    QStringList calls;

protected:
    // The identifier is recorded before the checks. QCOMPARE and QVERIFY return from this void
    // function when they fail, so a failed check leaves leaveId and wasOnStackWhenPrepared
    // untouched.
    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override {
        calls.append(segue.identifier());
        QCOMPARE(segue.source(), this);
        auto* detail = qobject_cast<Detail*>(segue.destination());
        QVERIFY(detail);
        detail->leaveId = sender.toString();
        detail->wasOnStackWhenPrepared =
            navigationController() && navigationController()->viewControllers().contains(detail);
    }
};
} // namespace

STORYBOARD_ROW(Detail);
STORYBOARD_ROW(Source);

class StoryboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The segue test later still expects lastTransitionAnimated to be true, so a zero factor does
    // not clear a transition's animated flag.
    void initTestCase() { Animation::setDurationFactor(0); }
    // Runs after every test. The sinks installed by tests capture local lists by reference, so the
    // sink must be dropped before those lists are gone.
    void cleanup() {
        Storyboard::clear();
        Application::shared()->reset();
        Log::setSink({});
    }

    void instantiatesByStoryboardAndIdentifier() {
        Storyboard::registerViewController("Teacher", "SPWTeacherNavigationController",
                                           [] { return new NavigationController(new Detail); });
        // The factory never sets a storyboard name, so the name checked below comes from
        // instantiate itself.
        ViewController* created =
            Storyboard::instantiate("Teacher", "SPWTeacherNavigationController");
        QVERIFY(qobject_cast<NavigationController*>(created));
        QCOMPARE(created->storyboardName(), QString("Teacher"));
        delete created;
    }

    void unknownIdentifierLogsAndAnswersNull() {
        QStringList lines;
        Log::setSink([&](QtMsgType type, const QString& line) {
            if (type == QtCriticalMsg)
                lines.append(line);
        });
        Storyboard::registerViewController("Login", "SPWLoginViewController",
                                           [] { return new Detail; });
        // Two failures, two critical lines: an unknown identifier in a known storyboard, and a
        // known identifier asked for under a storyboard it was not registered for.
        QVERIFY(Storyboard::instantiate("Login", "Nope") == nullptr);
        QVERIFY(Storyboard::instantiate("Parent", "SPWLoginViewController") == nullptr);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().contains("Nope"));
    }

    // A screen registered with its class is made by the class, from its own storyboard; a class
    // nobody registered, or a row whose factory makes another class, answers null and says so.
    void makesTheScreenRegisteredForTheClass() {
        QStringList lines;
        Log::setSink([&](QtMsgType type, const QString& line) {
            if (type == QtCriticalMsg)
                lines.append(line);
        });
        Storyboard::registerViewController(
            "Parent", "LeaveDetail", [] { return new Detail; }, &Detail::staticMetaObject);
        // The row was registered with Detail's meta-object, so make finds it by class and needs no
        // identifier.
        std::unique_ptr<Detail> detail(Storyboard::make<Detail>());
        QVERIFY(detail);
        QCOMPARE(detail->storyboardName(), QString("Parent"));
        QVERIFY(lines.isEmpty());

        // No row is registered for Source yet, so make answers null and logs one line naming the
        // class.
        QVERIFY(!Storyboard::make<Source>());
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.last().contains("Source"));

        // The row claims Source but its factory builds a Detail, so make rejects the built object
        // too.
        Storyboard::registerViewController(
            "Parent", "Source", [] { return new Detail; }, &Source::staticMetaObject);
        QVERIFY(!Storyboard::make<Source>());
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().contains("Source"));
    }

    void segueIsPreparedWithDestinationAndSenderThenPushed() {
        Storyboard::registerSegue("Source", "SPWLeaveDetailSegue", [] { return new Detail; });
        auto* source = new Source;
        auto* navigation = new NavigationController(source);
        Application::shared()->setRootViewController(navigation);

        // The sender "42" must reach prepareForSegue and end up as the destination's leaveId.
        QVERIFY(source->performSegue("SPWLeaveDetailSegue", QString("42")));
        QCOMPARE(source->calls, QStringList{"SPWLeaveDetailSegue"});
        auto* detail = qobject_cast<Detail*>(navigation->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->leaveId, QString("42"));
        // False means prepareForSegue ran before the push put Detail on the stack.
        QVERIFY(!detail->wasOnStackWhenPrepared);
        QVERIFY(navigation->lastTransitionAnimated());
    }

    void segueRegisteredForTheStoryboardAndUnknownSegue() {
        Storyboard::registerViewController("Parent", "Source", [] { return new Source; });
        Storyboard::registerSegue("Parent", "SPWRatingSegue", [] { return new Detail; });
        // The static_cast holds only because the factory registered for Source builds a Source.
        auto* source = static_cast<Source*>(Storyboard::instantiate("Parent", "Source"));
        auto* navigation = new NavigationController(source);
        Application::shared()->setRootViewController(navigation);

        QVERIFY(source->performSegue("SPWRatingSegue"));
        QCOMPARE(navigation->viewControllers().size(), 2);
        // The segue was registered under the storyboard "Parent", and the screen it built carries
        // that name.
        QCOMPARE(navigation->topViewController()->storyboardName(), QString("Parent"));

        // A silent sink swallows the critical line that the unknown segue logs.
        Log::setSink([](QtMsgType, const QString&) {});
        QVERIFY(!source->performSegue("Missing"));
        // An unknown segue never reaches prepareForSegue, so only the first identifier is
        // recorded.
        QVERIFY(source->calls == QStringList{"SPWRatingSegue"});
    }

    void segueWithoutNavigationPresents() {
        Storyboard::registerSegue("Source", "Show", [] { return new Detail; });
        auto* source = new Source;
        // The source has no navigation controller, so the segue presents the destination instead
        // of pushing it.
        Application::shared()->setRootViewController(source);
        QVERIFY(source->performSegue("Show"));
        QVERIFY(qobject_cast<Detail*>(source->presentedViewController()));
    }
};

QTEST_MAIN(StoryboardTest)
#include "tst_storyboard.moc"

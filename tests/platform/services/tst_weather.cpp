/*
 * Tests the weather lookup and the location service against a local fixture server and a scripted
 * location source. Before each test, init saves the deployment settings the tests touch. It then
 * starts a FixtureServer that serves a weather route under Path for Key and points the weather
 * address and access key at it. After each test, cleanup restores those settings, resets the
 * default locale and flushes deferred deletions. WeatherQuery::fetch is driven with a completion
 * that records into an Answer, and the tests check the request the server recorded, that the
 * completion runs exactly once, and that Key never shows up in the captured log.
 */
#include "platform/foundation/DeploymentSettings.h"
#include "platform/services/LocationService.h"
#include "platform/services/WeatherQuery.h"
#include "support/FixtureServer.h"
#include "support/ScriptedLocationSource.h"
#include "support/TestEnvironment.h"

#include <QLocale>
#include <QTest>

// Registers these types so that QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(Coordinate)
Q_DECLARE_METATYPE(std::optional<Coordinate>)
Q_DECLARE_METATYPE(FixtureReply)

namespace {
// The access key the fixture route is set up with; several tests search the captured log text for
// it, so every failure path must leave it out.
const QString Key = QStringLiteral("Kf83hQ2mZx7Lp0Rt5Wv9Bn4Yc6Ds1Ga2");
const QString Path = QStringLiteral("/telematics/v3/weather");
// Latitude goes first in the braces, yet the query text writes longitude first, as
// 116.397128,39.916527.
const Coordinate Beijing{39.916527, 116.397128};

// What a completion delivered: calls counts invocations so that tests can demand exactly one, and
// weather stays unset on failure.
struct Answer {
    int calls = 0;
    std::optional<WeatherQuery::Weather> weather;
};

// The lambda holds the Answer by reference, so the Answer must outlive every call the query can
// still make; each test keeps it on its stack until the call has run or can no longer run.
WeatherQuery::Completion recordInto(Answer& answer) {
    return [&answer](const std::optional<WeatherQuery::Weather>& weather) {
        ++answer.calls;
        answer.weather = weather;
    };
}
} // namespace

// The saved values let cleanup undo what init and the tests write to the shared settings; context
// is the receiver handed to fetch and lives as long as the test object.
class WeatherTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureServer> server;
    QVariant savedAddress;
    QVariant savedKey;
    QVariant savedFixed;
    QObject context;

    // After the first call, pending events are processed once more so that a late second call is
    // counted before the answer is returned. The lambda is there because QTRY_COMPARE leaves with
    // a bare return on failure, which this Answer-returning function could not do.
    Answer fetchAndWait(const Coordinate& at = Beijing) {
        Answer answer;
        WeatherQuery::fetch(at, &context, recordInto(answer));
        [&] { QTRY_COMPARE(answer.calls, 1); }();
        QCoreApplication::processEvents();
        return answer;
    }

private Q_SLOTS:
    void init() {
        DeploymentSettings& settings = DeploymentSettings::instance();
        savedAddress = settings.value("weather/address");
        savedKey = settings.value("weather/accessKey");
        savedFixed = settings.value("location/fixed");
        server = std::make_unique<FixtureServer>();
        // These are the two strings that asksThePositionsWeatherOnce expects back in the parsed
        // answer.
        server->enableWeatherRoute(Path, Key, "多云转晴", "12 ~ 3℃");
        settings.setValue("weather/address", server->baseUrl());
        settings.setValue("weather/accessKey", Key);
    }
    void cleanup() {
        server.reset();
        DeploymentSettings& settings = DeploymentSettings::instance();
        settings.setValue("weather/address", savedAddress);
        settings.setValue("weather/accessKey", savedKey);
        settings.setValue("location/fixed", savedFixed);
        // Tests that switch locale must not leave it switched for the tests that follow.
        QLocale::setDefault(QLocale::c());
        // Objects scheduled for deletion during the test are destroyed here, before the next test
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "%f" through a German locale would write "116,397128": four numbers instead of two.
    void locationIsWrittenTheSameInEveryLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("text");
        QTest::newRow("Beijing") << "zh_CN" << 39.916527 << 116.397128 << "116.397128,39.916527";
        QTest::newRow("German locale")
            << "de_DE" << 39.916527 << 116.397128 << "116.397128,39.916527";
        // The output always has six decimals and keeps the minus sign for west and south: -70.5
        // becomes -70.500000.
        QTest::newRow("west and south") << "de_DE" << -33.8688 << -70.5 << "-70.500000,-33.868800";
    }
    void locationIsWrittenTheSameInEveryLocale() {
        QFETCH(QString, locale);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(WeatherQuery::locationText(Coordinate{latitude, longitude}), text);
    }

    void fixedPositionsAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Coordinate>>("expected");
        QTest::newRow("longitude first")
            << "116.397128,39.916527" << std::optional(Coordinate{39.916527, 116.397128});
        // Blanks around either number are trimmed.
        QTest::newRow("blanks") << " 121.47 , 31.23 " << std::optional(Coordinate{31.23, 121.47});
        QTest::newRow("empty") << "" << std::optional<Coordinate>();
        QTest::newRow("one number") << "116.4" << std::optional<Coordinate>();
        // Four comma-separated parts are refused rather than read as two numbers with decimal
        // commas.
        QTest::newRow("decimal commas") << "116,4,39,9" << std::optional<Coordinate>();
        QTest::newRow("not numbers") << "east,north" << std::optional<Coordinate>();
        // With longitude first, 200 is a longitude outside -180..180, so the text is refused.
        QTest::newRow("off the earth") << "200,10" << std::optional<Coordinate>();
    }
    void fixedPositionsAreRead() {
        QFETCH(QString, text);
        QFETCH(std::optional<Coordinate>, expected);
        const std::optional<Coordinate> read = Coordinate::fromText(text);
        // Presence is compared first, so the field comparisons run only when both sides hold a
        // value.
        QCOMPARE(read.has_value(), expected.has_value());
        if (read) {
            QCOMPARE(read->latitude, expected->latitude);
            QCOMPARE(read->longitude, expected->longitude);
        }
    }

    // One GET with the position, the JSON output and the key, in that order, and nothing of the
    // app's own request layer.
    void asksThePositionsWeatherOnce() {
        Answer answer;
        WeatherQuery::fetch(Beijing, &context, recordInto(answer));
        QCOMPARE(answer.calls, 0); // never inside the call
        QTRY_COMPARE(answer.calls, 1);
        QVERIFY(answer.weather);
        QCOMPARE(answer.weather->weather, QStringLiteral("多云转晴"));
        QCOMPARE(answer.weather->temperature, QStringLiteral("12 ~ 3℃"));
        const QList<RecordedRequest> requests = server->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().target,
                 (Path + "?location=116.397128,39.916527&output=json&ak=" + Key).toUtf8());
        // Runs the event loop again to catch a second completion call that arrives after the
        // first.
        QCoreApplication::processEvents();
        QCOMPARE(answer.calls, 1);
    }

    void everyFailureLeavesBothUnset_data() {
        QTest::addColumn<FixtureReply>("reply");
        const auto body = [](const char* json) { return FixtureServer::json(json); };
        FixtureReply cut = FixtureServer::weatherReply("晴", "8℃");
        // A valid weather body whose connection closes partway through.
        cut.closeMidBody = true;
        FixtureReply notFound = FixtureServer::weatherReply("晴", "8℃");
        // A well-formed weather body under status 404 must still fail: the status counts, not just
        // the body.
        notFound.status = 404;
        QTest::newRow("server error") << FixtureServer::json("{}", 500);
        QTest::newRow("weather with a 404") << notFound;
        QTest::newRow("cut off") << cut;
        QTest::newRow("not JSON") << body("<html>busy</html>");
        QTest::newRow("refusal") << body(R"({"error":-3,"status":"No result available"})");
        QTest::newRow("empty results") << body(R"({"error":0,"results":[]})");
        QTest::newRow("results not a list") << body(R"({"error":0,"results":{}})");
        QTest::newRow("empty days") << body(R"({"results":[{"weather_data":[]}]})");
        QTest::newRow("weather a number")
            << body(R"({"results":[{"weather_data":[{"weather":3,"temperature":"8℃"}]}]})");
        QTest::newRow("temperature missing")
            << body(R"({"results":[{"weather_data":[{"weather":"晴"}]}]})");
        QTest::newRow("temperature null")
            << body(R"({"results":[{"weather_data":[{"weather":"晴","temperature":null}]}]})");
    }
    void everyFailureLeavesBothUnset() {
        QFETCH(FixtureReply, reply);
        server->setReply("GET", Path, reply);
        // Collects the log output during the fetch so that the key can be searched for afterwards.
        LogCapture log;
        const Answer answer = fetchAndWait();
        QVERIFY(!answer.weather);
        QCOMPARE(answer.calls, 1);
        QVERIFY2(!log.text().contains(Key), qPrintable(log.text()));
    }

    // The key never travels in clear, nor reaches a log on the way.
    void noKeyOverPlainHttpOrIntoTheLog_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain http elsewhere") << "http://api.map.example.cn/" << Key;
        QTest::newRow("another scheme") << "ftp://127.0.0.1/" << Key;
        QTest::newRow("no address") << "" << Key;
        // The address reaches the fixture server but the key is empty.
        QTest::newRow("no key") << "loopback"
                                << "";
    }
    void noKeyOverPlainHttpOrIntoTheLog() {
        QFETCH(QString, address);
        QFETCH(QString, key);
        DeploymentSettings::instance().setValue(
            "weather/address", address == "loopback" ? server->baseUrl() : address);
        DeploymentSettings::instance().setValue("weather/accessKey", key);
        LogCapture log;
        const Answer answer = fetchAndWait();
        QVERIFY(!answer.weather);
        // For the loopback row this shows that the query is refused before anything is sent.
        QCOMPARE(server->requests().size(), 0);
        // Each refusal must still leave something in the log, only never the key.
        QVERIFY(!log.text().isEmpty());
        QVERIFY2(!log.text().contains(Key), qPrintable(log.text()));
    }

    // An http address on a port that nothing listens on, so the connection fails; whatever that
    // failure logs must leave the key out.
    void failedConnectionKeepsTheKeyOutOfTheLog() {
        DeploymentSettings::instance().setValue(
            "weather/address",
            QStringLiteral("http://127.0.0.1:%1/").arg(FixtureServer::unusedPort()));
        LogCapture log;
        const Answer answer = fetchAndWait();
        QVERIFY(!answer.weather);
        QVERIFY2(!log.text().contains(Key), qPrintable(log.text()));
    }

    // The caller is deleted while the server holds the reply; once the reply is released, the
    // query object goes away without calling the completion.
    void aGoneCallerHearsNothing() {
        FixtureReply held = FixtureServer::weatherReply("晴", "8℃");
        held.hold = true;
        server->setReply("GET", Path, held);
        Answer answer;
        auto* caller = new QObject;
        QPointer<WeatherQuery> query = WeatherQuery::fetch(Beijing, caller, recordInto(answer));
        // Waits until the request is being held at the server, so that the deletion falls in the
        // middle of the request.
        QTRY_COMPARE(server->heldCount(), 1);
        delete caller;
        server->releaseAll();
        QTRY_VERIFY(query.isNull());
        QCOMPARE(answer.calls, 0);
    }

    // The service hands on the first fix and stops; a second fix, or one after stop, is dropped.
    void theLocationServiceReportsOneFix_data() {
        QTest::addColumn<QList<Coordinate>>("fixes");
        QTest::addColumn<bool>("stopFirst");
        QTest::addColumn<int>("reports");
        QTest::addColumn<double>("latitude");
        const Coordinate shanghai{31.23, 121.47};
        QTest::newRow("no fix") << QList<Coordinate>{} << false << 0 << 0.0;
        QTest::newRow("one fix") << QList<Coordinate>{Beijing} << false << 1 << Beijing.latitude;
        QTest::newRow("two fixes")
            << QList<Coordinate>{Beijing, shanghai} << false << 1 << Beijing.latitude;
        QTest::newRow("stopped before the fix") << QList<Coordinate>{Beijing} << true << 0 << 0.0;
        QTest::newRow("a fix off the earth, then one")
            << QList<Coordinate>{Coordinate{qQNaN(), 0}, shanghai} << false << 1 << 31.23;
    }
    void theLocationServiceReportsOneFix() {
        QFETCH(QList<Coordinate>, fixes);
        QFETCH(bool, stopFirst);
        QFETCH(int, reports);
        QFETCH(double, latitude);
        ScriptedLocationSource source(fixes);
        LocationService service;
        QList<Coordinate> heard;
        service.setHandler([&](const Coordinate& c) { heard << c; });
        service.startUserLocationService();
        QCOMPARE(source.starts(), 1);
        if (stopFirst)
            service.stopUserLocationService();
        // Fixes arrive only through the event loop, so none can land between start and the
        // optional stop.
        QCoreApplication::processEvents();
        QCOMPARE(heard.size(), reports);
        if (reports)
            QCOMPARE(heard.first().latitude, latitude);
        // Stopped after its fix, or by the caller; still looking only while nothing came.
        QCOMPARE(service.isRunning(), reports == 0 && !stopFirst);
        // The source runs exactly as long as the service does.
        QCOMPARE(source.isRunning(), service.isRunning());
    }

    // The desktop has no location hardware: only a deployment's fixed position is ever reported.
    void theDesktopReportsTheDeploymentsPosition_data() {
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<int>("reports");
        // Longitude first, as in fixedPositionsAreRead.
        QTest::newRow("a position") << "121.47,31.23" << 1;
        QTest::newRow("none") << "" << 0;
        // Text that Coordinate::fromText cannot read gives no report at all.
        QTest::newRow("unusable") << "Shanghai" << 0;
    }
    void theDesktopReportsTheDeploymentsPosition() {
        QFETCH(QString, fixed);
        QFETCH(int, reports);
        DeploymentSettings::instance().setValue("location/fixed", fixed);
        LocationService service;
        QList<Coordinate> heard;
        service.setHandler([&](const Coordinate& c) { heard << c; });
        service.startUserLocationService();
        QCOMPARE(heard.size(), 0); // never inside start
        // The report is delivered through the event loop, so it arrives on this pass.
        QCoreApplication::processEvents();
        QCOMPARE(heard.size(), reports);
        if (reports) {
            QCOMPARE(heard.first().longitude, 121.47);
            QCOMPARE(heard.first().latitude, 31.23);
        }
    }
};

// Generates main with the application object that the event loop and the processEvents calls need.
QTEST_MAIN(WeatherTest)
#include "tst_weather.moc"

#include "models/SPWClassBrief.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "school/SPWClassSortView.h"
#include "school/SPWDirectorViewModel.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWSortOptionView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {
const QString SchoolPath = QStringLiteral("/api/school/GetSchoolInfo");

struct Brief {
    QString cid;
    QString ratings; // food, bus, teacher as "f/b/t"
    int attendance = 0;
    QString live = QStringLiteral("0");
    QString grow = QStringLiteral("0");
    QString children = QStringLiteral("0");
    QString boys = QStringLiteral("0");
};

std::shared_ptr<SPWClassBrief> briefOf(const Brief& b) {
    auto brief = std::make_shared<SPWClassBrief>();
    brief->setCid(b.cid);
    brief->setName(b.cid + QStringLiteral("班"));
    const QStringList ratings = b.ratings.split(QLatin1Char('/'));
    brief->setAvgFoodRating(ratings.value(0));
    brief->setAvgSchoolBusRating(ratings.value(1));
    brief->setAvgTeacherRating(ratings.value(2));
    brief->setAttendanceRate(b.attendance);
    brief->setLiveNotesCount(b.live);
    brief->setGrowNotesCount(b.grow);
    brief->setChildCount(b.children);
    brief->setBoyCount(b.boys);
    brief->setAuditStatus(true);
    return brief;
}

std::shared_ptr<SPWDirectorViewModel> modelWith(const QList<Brief>& briefs,
                                                const QString& teachers = QStringLiteral("3")) {
    auto school = std::make_shared<SPWSchoolInfo>();
    QList<std::shared_ptr<SPWClassBrief>> list;
    for (const Brief& b : briefs)
        list.append(briefOf(b));
    school->setClassList(list);
    school->setTeacherCount(teachers);
    auto model = std::make_shared<SPWDirectorViewModel>();
    model->setSchoolInfo(school);
    return model;
}

QStringList order(const SPWDirectorViewModel& model) {
    QStringList ids;
    for (int i = 0; i < model.countOfClass(); ++i)
        ids.append(*model.classIDForClassIndex(i));
    return ids;
}

// Six classes whose keys differ per criterion, with ties where a sort must keep them apart.
QList<Brief> sixClasses() {
    return {
        {"a", "5/1/1", 90, "12", "30", "25", "12"},    // rating sum 7
        {"b", "3/3/3", 95, "150", "8", "30", "15"},    // 9
        {"c", "2/2/2", 90, "7", "99", "18", "9"},      // 6
        {"d", "4/4/4.5", 80, "40", "120", "22", "10"}, // 12.5
        {"e", "", 100, "", "30", "", ""},              // 0
        {"f", "1/1/1", 95, "3", "0", "27", "14"},      // 3
    };
}
} // namespace

Q_DECLARE_METATYPE(Brief)
Q_DECLARE_METATYPE(SPWFigureText)

class DirectorHomeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;

private Q_SLOTS:
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }
    void cleanup() { m_fixture.reset(); }

    void emptyModelAnswersNothing() {
        SPWDirectorViewModel model;
        QCOMPARE(model.countOfClass(), 0);
        QVERIFY(model.shownInvitation());
        QCOMPARE(model.schoolTotalLeavesCount(), QStringLiteral("0"));
        QCOMPARE(model.attendanceRate(), QStringLiteral("0%"));
        QVERIFY(!model.schoolName());
        QVERIFY(!model.nameForClassIndex(0));
        QVERIFY(!model.attendanceRateForClassIndex(0));
        QVERIFY(!model.hasAuditingTeacherForClassIndex(0));
        model.sortClasses(0);
        QVERIFY(!model.schoolInfo());
    }

    void invitationShows_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<QString>("teachers");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no class") << 0 << "4" << true;
        QTest::newRow("no teacher") << 2 << "0" << true;
        QTest::newRow("teacher count missing") << 2 << "" << true;
        QTest::newRow("classes and a teacher") << 2 << "1" << false;
    }
    void invitationShows() {
        QFETCH(int, classes);
        QFETCH(QString, teachers);
        const auto model = modelWith(sixClasses().mid(0, classes), teachers);
        QFETCH(bool, shown);
        QCOMPARE(model->shownInvitation(), shown);
    }

    void classTexts_data() {
        QTest::addColumn<Brief>("brief");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<SPWFigureText>("attendance");
        QTest::addColumn<SPWFigureText>("live");
        QTest::addColumn<QStringList>("people"); // children, boys, girls
        QTest::newRow("plain counts")
            << Brief{"x", "4/4/4.5", 7, "99", "0", "25", "12"} << "4.5"
            << SPWFigureText{"7", "%", true} << SPWFigureText{"99", "", false}
            << QStringList{"25人", "12人", "13人"};
        QTest::newRow("hundred records and full attendance")
            << Brief{"x", "", 100, "100", "0", "20", "20"} << "0.0"
            << SPWFigureText{"100", "%", true} << SPWFigureText{"99", "+", true}
            << QStringList{"20人", "20人", "0人"};
        QTest::newRow("more boys than children")
            << Brief{"x", "1/1/3", 0, "250", "0", "5", "8"} << "3.0"
            << SPWFigureText{"0", "%", true} << SPWFigureText{"99", "+", true}
            << QStringList{"5人", "8人", "-3人"};
    }
    void classTexts() {
        QFETCH(Brief, brief);
        const auto model = modelWith({brief});
        QFETCH(QString, rating);
        QFETCH(SPWFigureText, attendance);
        QFETCH(SPWFigureText, live);
        QCOMPARE(*model->ratingForClassIndex(0), rating);
        QCOMPARE(*model->attendanceRateForClassIndex(0), attendance);
        QCOMPARE(*model->liveRecordCountForClassIndex(0), live);
        QFETCH(QStringList, people);
        QCOMPARE((QStringList{*model->childCountForClassIndex(0), *model->boyCountForClassIndex(0),
                              *model->girlCountForClassIndex(0)}),
                 people);
        QVERIFY(!model->nameForClassIndex(1));
    }

    void sortsByCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("expected");
        // Equal keys keep the order they had.
        QTest::newRow("rating down") << 0 << QStringList{"d", "b", "a", "c", "f", "e"};
        QTest::newRow("rating up") << 1 << QStringList{"e", "f", "c", "a", "b", "d"};
        QTest::newRow("attendance down") << 2 << QStringList{"e", "b", "f", "a", "c", "d"};
        QTest::newRow("attendance up") << 3 << QStringList{"d", "a", "c", "b", "f", "e"};
        QTest::newRow("life records down") << 4 << QStringList{"b", "d", "a", "c", "f", "e"};
        QTest::newRow("life records up") << 5 << QStringList{"e", "f", "c", "a", "d", "b"};
        QTest::newRow("growth down") << 6 << QStringList{"d", "c", "a", "e", "b", "f"};
        QTest::newRow("growth up") << 7 << QStringList{"f", "b", "a", "e", "c", "d"};
        QTest::newRow("children down") << 8 << QStringList{"b", "f", "a", "d", "c", "e"};
        QTest::newRow("children up") << 9 << QStringList{"e", "c", "d", "a", "f", "b"};
        QTest::newRow("unknown code") << 10 << QStringList{"a", "b", "c", "d", "e", "f"};
    }
    void sortsByCode() {
        QFETCH(int, code);
        const auto model = modelWith(sixClasses());
        model->sortClasses(code);
        QFETCH(QStringList, expected);
        QCOMPARE(order(*model), expected);
        QCOMPARE(model->sortIndex(), 0);
    }

    void orderCodeOfSortBar_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<quint64>("direction");
        QTest::addColumn<int>("code");
        QTest::newRow("rating down") << 0 << quint64(0) << 0;
        QTest::newRow("rating up") << 0 << quint64(1) << 1;
        QTest::newRow("attendance down") << 1 << quint64(0) << 2;
        QTest::newRow("attendance up") << 1 << quint64(1) << 3;
        QTest::newRow("growth down") << 2 << quint64(0) << 6;
        QTest::newRow("growth other direction") << 2 << quint64(7) << 7;
        QTest::newRow("unknown option") << 3 << quint64(1) << 0;
    }
    void orderCodeOfSortBar() {
        QFETCH(int, option);
        QFETCH(quint64, direction);
        QFETCH(int, code);
        QCOMPARE(SPWDirectorViewModel::classOrderCode(option, direction), code);
    }

    void sortBarTapsFlipAndRemember() {
        SPWClassSortView bar({"综合评分", "出勤率", "联系册(条)"});
        QList<QPair<int, quint64>> reports;
        bar.setChangeSortHandler([&](int index, quint64 direction) {
            reports.append({index, direction});
        });
        const auto options = bar.options();
        QVERIFY(options[0]->isSelected());
        QVERIFY(reports.isEmpty());
        QVERIFY(options[1]->x() >= options[0]->x() + options[0]->width() + 25);
        bar.changeSort(options[0]); // flips to ascending
        bar.changeSort(options[1]); // first visit: descending
        bar.changeSort(options[1]);
        bar.changeSort(options[0]); // back: keeps ascending
        bar.changeSort(options[0]);
        const QList<QPair<int, quint64>> expected{{0, 1}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        QCOMPARE(reports, expected);
        QVERIFY(options[0]->isSelected());
        QVERIFY(!options[1]->isSelected());
    }

    void loadsTheDirectorsSchool() {
        SPWSession::sharedInstance()->updateLoginState(QStringLiteral("7"), QStringLiteral("tok"));
        auto& server = m_fixture->server();
        const QJsonObject school{{"schoolName", "阳光幼儿园"},
                                 {"leaveCount", 4},
                                 {"attendance", 96},
                                 {"teacherCount", "5"},
                                 {"schoolImg", "https://img.example/s.png"},
                                 {"class", QJsonArray{QJsonObject{{"classId", "31"},
                                                                  {"className", "大一班"},
                                                                  {"childCount", "25"},
                                                                  {"boyCount", "12"},
                                                                  {"attendanceRate", 92},
                                                                  {"auditStatus", 0}}}}};
        server.setReply("GET", SchoolPath, FixtureServer::envelope(0, school));
        const auto model = std::make_shared<SPWDirectorViewModel>();
        std::optional<std::optional<QString>> outcome;
        model->loadSchoolInfoWithCompletionHandler([&](const auto& message) { outcome = message; });
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, std::nullopt);
        const auto request = server.requests().constLast();
        QCOMPARE(request.query.value("uid"), QStringLiteral("7"));
        QCOMPARE(request.query.value("sortBy"), QStringLiteral("0"));
        QCOMPARE(model->schoolName(), QStringLiteral("阳光幼儿园"));
        QCOMPARE(model->schoolTotalLeavesCount(), QStringLiteral("4"));
        QCOMPARE(model->attendanceRate(), QStringLiteral("96%"));
        QVERIFY(!model->shownInvitation());
        QVERIFY(model->hasAuditingTeacherForClassIndex(0));

        // A failed reload keeps the school and hands over the server's message.
        server.setReply("GET", SchoolPath, FixtureServer::envelope(1001, QJsonValue()));
        outcome.reset();
        model->loadSchoolInfoWithCompletionHandler([&](const auto& message) { outcome = message; });
        QTRY_VERIFY(outcome);
        QVERIFY(outcome->has_value() && !(*outcome)->isEmpty());
        QCOMPARE(model->schoolName(), QStringLiteral("阳光幼儿园"));
    }
};

QTEST_MAIN(DirectorHomeTest)
#include "tst_directorhome.moc"

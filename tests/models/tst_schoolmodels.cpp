/*
 * Checks the school-side models: school info with its nested class briefs, class info and teacher
 * info. schoolJson puts one classBriefJson under "class". kinds and classList change either the
 * school or that single class, and check that a failure in the nested class reaches the school's
 * caller through the same error. The rows list, kind by kind, what each property accepts and which
 * fields fall back to a start value. A date or a list given the wrong kind is not a failure and is
 * left unset.
 */
#include "models/SPWClassBrief.h"
#include "models/SPWClassInfo.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWTeacherInfo.h"
#include "support/JsonSamples.h"

#include <QTest>

namespace {

// The JSON kinds are mixed on purpose: attendanceRate is a double and auditStatus a number, while
// the other fields are strings, matching what each property accepts.
QJsonObject classBriefJson() {
    return QJsonObject{
        {"classId", "31"},        {"schoolId", "9"},           {"className", "小一班"},
        {"classGrade", "2016级"}, {"childCount", "25"},        {"boyCount", "12"},
        {"attendanceRate", 96.7}, {"liveNotesCount", "40"},    {"growNotesCount", "7"},
        {"avgFoodRating", "4.5"}, {"avgTeacherRating", "4.8"}, {"avgSchoolBusRating", "3.9"},
        {"auditStatus", 1},
    };
}

// There are 28 keys, one for each entry in SPWSchoolInfo::jsonFields. The counts and ratings are
// numbers, but teacherCount is text. Keys are case-sensitive, so "PhoneNum" must keep its capital
// P.
QJsonObject schoolJson() {
    return QJsonObject{
        {"schoolName", "阳光幼儿园"},
        {"headIcon", "https://img.example/s.png"},
        {"phoneAreaCode", "010"},
        {"PhoneNum", "88886666"},
        {"directorName", "李园长"},
        {"directorPhone", "13900000000"},
        {"isOpen", "1"},
        {"financialName", "王会计"},
        {"financialPhone", "13900000001"},
        {"doctorName", "赵医生"},
        {"doctorPhone", "13900000002"},
        {"address", "花园路 1 号"},
        {"provinceId", "11"},
        {"cityId", "1101"},
        {"areaId", "110105"},
        {"create_at", "86400"},
        {"sickLeaveCount", 3},
        {"personalLeaveCount", 4},
        {"childCount", 120},
        {"teacherCount", "8"},
        {"class", QJsonArray{classBriefJson()}},
        {"schoolImg", "https://img.example/banner.png"},
        {"attendance", 95},
        {"leaveCount", 7},
        {"schoolBusManagerName", "钱师傅"},
        {"schoolBusManagerPhone", "13900000003"},
        {"avgFoodRating", 4},
        {"avgSchoolBusRating", 3},
    };
}

// Midnight UTC on the given day. For example, utc(1970, 1, 2) is the instant the text "86400" maps
// to.
QDateTime utc(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

} // namespace

class SchoolModelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schoolMapsEveryKey() {
        OptionalError error;
        const auto school = JsonModel::model<SPWSchoolInfo>(schoolJson(), &error);
        // QVERIFY2 prints the mapping failure's text when the school does not map.
        QVERIFY2(school, qPrintable(mappingFailure(error)));
        QCOMPARE(school->name(), OptionalString("阳光幼儿园"));
        QCOMPARE(school->headIcon(), OptionalString("https://img.example/s.png"));
        QCOMPARE(school->phoneAreaCode(), OptionalString("010"));
        QCOMPARE(school->phoneNum(), OptionalString("88886666"));
        QCOMPARE(school->directorName(), OptionalString("李园长"));
        QCOMPARE(school->directorPhone(), OptionalString("13900000000"));
        // isOpen arrives as the text "1" and reads as true. See isOpen_data for the other accepted
        // forms.
        QCOMPARE(school->isOpen(), true);
        QCOMPARE(school->financialName(), OptionalString("王会计"));
        QCOMPARE(school->financialPhone(), OptionalString("13900000001"));
        QCOMPARE(school->doctorName(), OptionalString("赵医生"));
        QCOMPARE(school->doctorPhone(), OptionalString("13900000002"));
        QCOMPARE(school->address(), OptionalString("花园路 1 号"));
        QCOMPARE(school->provinceId(), OptionalString("11"));
        QCOMPARE(school->cityId(), OptionalString("1101"));
        QCOMPARE(school->areaId(), OptionalString("110105"));
        QCOMPARE(school->createdDate(), std::optional<QDateTime>(utc(1970, 1, 2)));
        QCOMPARE(school->sickLeaveCount(), 3);
        QCOMPARE(school->personalLeaveCount(), 4);
        QCOMPARE(school->childCount(), 120);
        QCOMPARE(school->teacherCount(), OptionalString("8"));
        QCOMPARE(school->schoolImg(), OptionalString("https://img.example/banner.png"));
        QCOMPARE(school->attendance(), 95);
        QCOMPARE(school->leaveCount(), 7);
        QCOMPARE(school->schoolBusManagerName(), OptionalString("钱师傅"));
        QCOMPARE(school->schoolBusManagerPhone(), OptionalString("13900000003"));
        QCOMPARE(school->avgFoodRating(), 4);
        QCOMPARE(school->avgSchoolBusRating(), 3);

        QVERIFY(school->classList() && school->classList()->size() == 1);
        const auto brief = school->classList()->first();
        QCOMPARE(brief->cid(), OptionalString("31"));
        QCOMPARE(brief->schoolID(), OptionalString("9"));
        QCOMPARE(brief->name(), OptionalString("小一班"));
        QCOMPARE(brief->grade(), OptionalString("2016级"));
        QCOMPARE(brief->childCount(), OptionalString("25"));
        QCOMPARE(brief->boyCount(), OptionalString("12"));
        // 96.7 becomes 96, not the rounded 97.
        QCOMPARE(brief->attendanceRate(), 96); // the integer part
        QCOMPARE(brief->liveNotesCount(), OptionalString("40"));
        QCOMPARE(brief->growNotesCount(), OptionalString("7"));
        QCOMPARE(brief->avgFoodRating(), OptionalString("4.5"));
        QCOMPARE(brief->avgTeacherRating(), OptionalString("4.8"));
        QCOMPARE(brief->avgSchoolBusRating(), OptionalString("3.9"));
        QCOMPARE(brief->auditStatus(), true);

        // Every property is named in the table exactly once.
        QCOMPARE(SPWSchoolInfo::jsonFields().size(), 28);
        QCOMPARE(SPWClassBrief::jsonFields().size(), 13);
    }

    // Class info and teacher info are flat models that take only strings here. The teacher's
    // gender stays text and is not turned into a number or flag.
    void classInfoAndTeacherMapEveryKey() {
        const auto info = JsonModel::model<SPWClassInfo>(QJsonObject{
            {"classId", "31"}, {"className", "小一班"}, {"classGrade", "2016"}, {"schoolId", "9"}});
        QVERIFY(info);
        QCOMPARE(info->classID(), OptionalString("31"));
        QCOMPARE(info->name(), OptionalString("小一班"));
        QCOMPARE(info->grade(), OptionalString("2016"));
        QCOMPARE(info->schoolID(), OptionalString("9"));

        const auto teacher = JsonModel::model<SPWTeacherInfo>(
            QJsonObject{{"uid", "5"}, {"name", "张老师"}, {"icon", "a.png"}, {"gender", "0"}});
        QVERIFY(teacher);
        QCOMPARE(teacher->uid(), OptionalString("5"));
        QCOMPARE(teacher->name(), OptionalString("张老师"));
        QCOMPARE(teacher->icon(), OptionalString("a.png"));
        QCOMPARE(teacher->gender(), OptionalString("0"));
    }

    // The class editor starts from a new class and tells "not set" from "set to empty".
    void newClassInfoIsNilNotEmpty() {
        // A default-constructed class has every field nullopt. Mapping {"className": ""} sets only
        // the name, to an empty string that is present, and leaves the other fields nullopt.
        const SPWClassInfo info;
        QCOMPARE(info.classID(), std::nullopt);
        QCOMPARE(info.name(), std::nullopt);
        QCOMPARE(info.grade(), std::nullopt);
        QCOMPARE(info.schoolID(), std::nullopt);
        const auto mapped = JsonModel::model<SPWClassInfo>(QJsonObject{{"className", ""}});
        QCOMPARE(mapped->name(), OptionalString(""));
        QCOMPARE(mapped->classID(), std::nullopt);
    }

    // JSON kind against the kind each property declares.
    void kinds_data() {
        QTest::addColumn<bool>("inClass"); // the key belongs to the school's one class
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("maps");

        // Undefined stands for the key being absent. The rows expect an absent key to map without
        // error.
        const QJsonValue missing = QJsonValue(QJsonValue::Undefined);
        // Text fields accept only strings: a number, boolean or array fails the whole school.
        QTest::newRow("text: string") << false << "schoolName" << QJsonValue("") << true;
        QTest::newRow("text: number") << false << "schoolName" << QJsonValue(1) << false;
        QTest::newRow("text: boolean") << false << "PhoneNum" << QJsonValue(true) << false;
        QTest::newRow("text: array")
            << false << "teacherCount" << QJsonValue(QJsonArray()) << false;
        QTest::newRow("text: missing") << false << "schoolName" << missing << true;
        // Integer fields accept numbers and booleans but reject strings and objects.
        QTest::newRow("int: number") << false << "sickLeaveCount" << QJsonValue(2) << true;
        QTest::newRow("int: string") << false << "sickLeaveCount" << QJsonValue("3") << false;
        QTest::newRow("int: boolean") << false << "leaveCount" << QJsonValue(true) << true;
        QTest::newRow("int: object") << false << "attendance" << QJsonValue(QJsonObject()) << false;
        QTest::newRow("int: missing") << false << "sickLeaveCount" << missing << true;
        // isOpen has its own rule: strings and numbers map, while arrays and objects fail.
        QTest::newRow("own flag: string") << false << "isOpen" << QJsonValue("yes") << true;
        QTest::newRow("own flag: number") << false << "isOpen" << QJsonValue(0) << true;
        QTest::newRow("own flag: array") << false << "isOpen" << QJsonValue(QJsonArray()) << false;
        QTest::newRow("own flag: object")
            << false << "isOpen" << QJsonValue(QJsonObject()) << false;
        // Dates and the class list never fail on kind. A wrong kind leaves them unset instead (see
        // createdDate and classList).
        QTest::newRow("date: string") << false << "create_at" << QJsonValue("x") << true;
        QTest::newRow("date: number") << false << "create_at" << QJsonValue(86400) << true;
        QTest::newRow("date: object") << false << "create_at" << QJsonValue(QJsonObject()) << true;
        QTest::newRow("list: string") << false << "class" << QJsonValue("x") << true;
        QTest::newRow("list: object") << false << "class" << QJsonValue(QJsonObject()) << true;
        // Inside the class, text still rejects numbers and integers still reject strings.
        // auditStatus accepts a number or boolean but, unlike isOpen, rejects a string.
        QTest::newRow("class text: number") << true << "childCount" << QJsonValue(25) << false;
        QTest::newRow("class int: string") << true << "attendanceRate" << QJsonValue("9") << false;
        QTest::newRow("class flag: number") << true << "auditStatus" << QJsonValue(0) << true;
        QTest::newRow("class flag: boolean") << true << "auditStatus" << QJsonValue(false) << true;
        QTest::newRow("class flag: string") << true << "auditStatus" << QJsonValue("1") << false;
    }
    void kinds() {
        QFETCH(bool, inClass);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, maps);
        QJsonObject school = schoolJson();
        if (inClass)
            school["class"] = QJsonArray{with(classBriefJson(), key, value)};
        else
            school = with(school, key, value);
        OptionalError error;
        const auto mapped = JsonModel::model<SPWSchoolInfo>(school, &error);
        QCOMPARE(bool(mapped), maps);
        // Mapping and error must agree. When there is an error, its domain must be JsonModel's,
        // even when it comes from the nested class.
        QCOMPARE(error.has_value(), !maps);
        if (error)
            QCOMPARE(error->domain(), JsonModel::ErrorDomain);
    }

    // An empty object maps. Integers start at 0, flags at false, and optional values at nullopt.
    // classList stays nullopt, not an empty list, so "no list" can be told apart from "no
    // classes".
    void missingKeysKeepTheirStart() {
        const auto school = JsonModel::model<SPWSchoolInfo>(QJsonObject{});
        QVERIFY(school);
        QCOMPARE(school->sickLeaveCount(), 0);
        QCOMPARE(school->isOpen(), false);
        QCOMPARE(school->name(), std::nullopt);
        QCOMPARE(school->createdDate(), std::nullopt);
        QCOMPARE(school->classList(), std::nullopt);
        // A class without "auditStatus" reads as awaiting approval.
        const auto brief = JsonModel::model<SPWClassBrief>(QJsonObject{});
        QCOMPARE(brief->auditStatus(), false);
        QCOMPARE(brief->attendanceRate(), 0);
    }

    // The rows show which values count as open: "1", 1, true, " 007" and "Yes" do, while "0", 0,
    // an empty string, "no" and a missing key do not.
    void isOpen_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("text 1") << QJsonValue("1") << true;
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("text 007") << QJsonValue(" 007") << true;
        QTest::newRow("text Yes") << QJsonValue("Yes") << true;
        QTest::newRow("text 0") << QJsonValue("0") << false;
        QTest::newRow("number 0") << QJsonValue(0) << false;
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("text no") << QJsonValue("no") << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void isOpen() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        const auto school = JsonModel::model<SPWSchoolInfo>(with(schoolJson(), "isOpen", value));
        QVERIFY(school);
        QCOMPARE(school->isOpen(), expected);
    }

    // Text is read from its leading digits. " 86400.9s" gives 86400, which is January 2nd 1970.
    // Empty text gives 0, the epoch, and "-86400" gives December 31st 1969. A JSON number maps
    // without error but leaves the date unset.
    void createdDate_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        QTest::newRow("whole seconds")
            << QJsonValue("86400") << std::optional<QDateTime>(utc(1970, 1, 2));
        QTest::newRow("empty text is the epoch")
            << QJsonValue("") << std::optional<QDateTime>(utc(1970, 1, 1));
        QTest::newRow("leading digits only")
            << QJsonValue(" 86400.9s") << std::optional<QDateTime>(utc(1970, 1, 2));
        QTest::newRow("negative") << QJsonValue("-86400")
                                  << std::optional<QDateTime>(utc(1969, 12, 31));
        QTest::newRow("a number gives no date") << QJsonValue(86400) << std::optional<QDateTime>();
    }
    void createdDate() {
        QFETCH(QJsonValue, value);
        QFETCH(std::optional<QDateTime>, expected);
        const auto school = JsonModel::model<SPWSchoolInfo>(with(schoolJson(), "create_at", value));
        QVERIFY(school);
        QCOMPARE(school->createdDate(), expected);
        // Checks that a date which fails to parse or is left unset does not stop the other fields
        // from mapping.
        QCOMPARE(school->name(), OptionalString("阳光幼儿园")); // the rest maps as usual
    }

    void classList_data() {
        QTest::addColumn<QJsonValue>("classes");
        // A count of -1 means the school must have no list.
        QTest::addColumn<int>("count"); // -1: no list
        QTest::addColumn<bool>("fails");
        QJsonObject bad = classBriefJson();
        // A numeric childCount breaks the brief, because class text fields reject numbers.
        bad["childCount"] = 25;
        // A string instead of an array gives no list and no error. An empty array gives a present
        // list of size 0.
        QTest::newRow("not an array") << QJsonValue("none") << -1 << false;
        QTest::newRow("empty array") << QJsonValue(QJsonArray()) << 0 << false;
        QTest::newRow("two classes in order")
            << QJsonValue(QJsonArray{classBriefJson(), with(classBriefJson(), "classId", "32")})
            << 2 << false;
        QTest::newRow("one bad class")
            << QJsonValue(QJsonArray{classBriefJson(), bad}) << -1 << true;
        QTest::newRow("an element that is no object")
            << QJsonValue(QJsonArray{classBriefJson(), "31"}) << -1 << true;
    }
    void classList() {
        QFETCH(QJsonValue, classes);
        QFETCH(int, count);
        QFETCH(bool, fails);
        OptionalError error;
        const auto school =
            JsonModel::model<SPWSchoolInfo>(with(schoolJson(), "class", classes), &error);
        // One bad class fails the whole school, and error is then the only result.
        QCOMPARE(bool(school), !fails);
        QCOMPARE(error.has_value(), fails);
        if (fails) {
            // The class's own error reaches whoever mapped the school.
            QCOMPARE(error->domain(), JsonModel::ErrorDomain);
            // The two failing rows break in different ways: one element has a field of the wrong
            // kind, the other is not an object. So either error code is accepted.
            QVERIFY(error->code() == JsonModel::WrongKind ||
                    error->code() == JsonModel::NotAnObject);
            return;
        }
        QCOMPARE(school->classList().has_value(), count >= 0);
        if (count >= 0)
            QCOMPARE(school->classList()->size(), count);
        if (count == 2)
            QCOMPARE(school->classList()->at(1)->cid(), OptionalString("32"));
    }

    void badClassErrorNamesTheKey() {
        QJsonObject bad = classBriefJson();
        bad["childCount"] = 25;
        OptionalError error;
        QVERIFY(
            !JsonModel::model<SPWSchoolInfo>(with(schoolJson(), "class", QJsonArray{bad}), &error));
        // The class's error must name the inner key, so the cause can be found from the school's
        // error.
        QVERIFY(error && error->message()->contains("childCount"));
    }

    void resultsTravelInVariants() {
        const auto school = JsonModel::model<SPWSchoolInfo>(schoolJson());
        // For fromValue and value to work, the shared pointer type and the list type must be
        // registered as metatypes. The carried pointer must come back as the same object.
        const QVariant carried = QVariant::fromValue(school);
        QCOMPARE(carried.value<std::shared_ptr<SPWSchoolInfo>>(), school);
        // A class info mapped from an empty object still counts as one element, so the carried
        // list has size 1.
        const auto classes = JsonModel::list<SPWClassInfo>(QJsonArray{QJsonObject{}});
        QVERIFY(classes);
        const QVariant list = QVariant::fromValue(*classes);
        QCOMPARE(list.value<QList<std::shared_ptr<SPWClassInfo>>>().size(), 1);
    }
};

// The test class is declared in this .cpp, so the generated .moc is included here, after the
// class.
QTEST_GUILESS_MAIN(SchoolModelsTest)
#include "tst_schoolmodels.moc"

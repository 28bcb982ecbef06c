/*
 * Checks that each home header, and a single class-grid tile, draws only faces and pictures named
 * in its static artwork list. Each test fills a view model from JSON, builds the view, and hands
 * it with its list to verifyListed, which walks what the view shows through ArtworkCheck::drawnBy.
 * The data rows vary children, leave entries, waiting teachers and classes, so each named shape of
 * a header gets its own walk.
 */
#include "models/SPWLeaveInfo.h"
#include "models/SPWSchoolInfo.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "school/SPWClassGrid.h"
#include "school/SPWDirectorHeader.h"
#include "school/SPWDirectorViewModel.h"
#include "school/SPWTeacherClassHeader.h"
#include "school/SPWTeacherHomeViewModel.h"
#include "support/ArtworkCheck.h"
#include "widgets/SPWChildAvatarView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The homes load each header's faces and pictures ahead from the list the header keeps beside
// its drawing code. A face or picture drawn but missing from the list would be loaded on the
// main thread when the reply lands, which is what the list is there to avoid; these tests build
// each header in each of its shapes and hold what it draws to its list.
class HomeHeadersTest : public QObject {
    Q_OBJECT

    static void verifyListed(QWidget* view, const SPWArtworkList& list) {
        // drawnBy gets the list so it can count what the view shows and name, in unlisted, each
        // drawn item the list lacks.
        const ArtworkCheck::Drawn drawn = ArtworkCheck::drawnBy(view, list);
        // Without this, a walk that found nothing would pass, since nothing drawn also means
        // nothing unlisted.
        QVERIFY(drawn.faces > 0 && drawn.pictures > 0); // the walk itself finds what shows
        // The unlisted names are joined into the failure message, so a failing row shows which
        // artwork the list lacks.
        QVERIFY2(drawn.unlisted.isEmpty(), qPrintable(drawn.unlisted.join(", ")));
    }

    // The class always has three teachers; the first teachersAwaiting of them get auditStatus "0"
    // and the rest "1". For teachersAwaiting 1, teacher 12 is "0" and teachers 13 and 14 are "1".
    static QJsonObject classJson(int children, int teachersAwaiting) {
        QJsonArray kids;
        // Child ids start at 100, so 20 children run from 100 to 119; only index 1 is marked on
        // leave, and each headIcon is empty.
        for (int i = 0; i < children; ++i)
            kids.append(QJsonObject{{"childId", QString::number(100 + i)},
                                    {"childName", QStringLiteral("孩子%1").arg(i)},
                                    {"headIcon", ""},
                                    {"isLeave", i == 1 ? "1" : "0"},
                                    {"auditStatus", "1"}});
        QJsonArray teachers;
        for (int i = 0; i < 3; ++i)
            teachers.append(QJsonObject{{"uid", QString::number(12 + i)},
                                        {"name", QStringLiteral("老师%1").arg(i)},
                                        {"auditStatus", i < teachersAwaiting ? "0" : "1"}});
        // childCount is written as a string, and it always equals the number of children listed.
        return QJsonObject{{"className", "大一班"},
                           {"childCount", QString::number(children)},
                           {"teachers", teachers},
                           {"children", kids}};
    }

private Q_SLOTS:
    // Four shapes: two leave entries, four (the row named for the more mark), none, and an empty
    // class with all three teachers awaiting.
    void teacherHeaderDrawsOnlyWhatItLists_data() {
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("onLeave");
        QTest::addColumn<int>("teachersAwaiting");
        QTest::newRow("a class, two on leave") << 20 << 2 << 0;
        QTest::newRow("four on leave: the more mark") << 20 << 4 << 1;
        QTest::newRow("nobody on leave") << 20 << 0 << 0;
        QTest::newRow("no children: the invitation") << 0 << 0 << 3;
    }
    void teacherHeaderDrawsOnlyWhatItLists() {
        QFETCH(int, children);
        QFETCH(int, onLeave);
        QFETCH(int, teachersAwaiting);
        // The leave list is set apart from the class JSON, so onLeave does not follow the isLeave
        // flags that classJson writes.
        SPWTeacherHomeViewModel model;
        model.setClassInfo(classJson(children, teachersAwaiting));
        QList<std::shared_ptr<SPWLeaveInfo>> leave;
        for (int i = 0; i < onLeave; ++i)
            leave.append(JsonModel::model<SPWLeaveInfo>(
                QJsonObject{{"id", QString::number(500 + i)}, {"childName", "孩子"}}));
        model.setLeaveList(leave);
        SPWTeacherClassHeader header(model, 375, 600, {});
        // artwork() is static, so every row is held to the same list whatever the model holds.
        verifyListed(&header, SPWTeacherClassHeader::artwork());
    }

    // Rows vary the class count and the teacherCount string; a row with no teachers or no classes
    // is named for the invitation.
    void directorHeaderDrawsOnlyWhatItLists_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<QString>("teachers");
        QTest::newRow("classes and teachers") << 3 << "4";
        QTest::newRow("classes without teachers: the invitation") << 2 << "0";
        QTest::newRow("no classes: the invitation") << 0 << "0";
    }
    void directorHeaderDrawsOnlyWhatItLists() {
        QFETCH(int, classes);
        QFETCH(QString, teachers);
        QJsonArray list;
        // Class ids start at 31, and each class gets attendanceRate 90.
        for (int i = 0; i < classes; ++i)
            list.append(QJsonObject{{"classId", QString::number(31 + i)},
                                    {"className", QStringLiteral("班%1").arg(i)},
                                    {"attendanceRate", 90}});
        SPWDirectorViewModel model;
        // The "class" key carries the list built above; teacherCount goes in as the row's string
        // unconverted.
        model.setSchoolInfo(
            JsonModel::model<SPWSchoolInfo>(QJsonObject{{"schoolName", "阳光幼儿园"},
                                                        {"leaveCount", 4},
                                                        {"attendance", 96},
                                                        {"teacherCount", teachers},
                                                        {"avgFoodRating", 4},
                                                        {"avgSchoolBusRating", 5},
                                                        {"class", list}}));
        SPWDirectorHeader header(model, 375, {});
        verifyListed(&header, SPWDirectorHeader::artwork());
    }

    // A one-child class is enough to build one tile, which is checked on its own with the grid's
    // tile list.
    void gridTileDrawsOnlyWhatItLists() {
        SPWTeacherHomeViewModel model;
        model.setClassInfo(classJson(1, 0));
        QWidget page;
        // The grid and its tile are asked for with the same "tile" string; childTile builds the
        // tile for item 0 of the model.
        CollectionView* grid = SPWClassGrid::make(&page, QStringLiteral("tile"), nullptr, nullptr);
        SPWChildAvatarView* tile = SPWClassGrid::childTile(grid, QStringLiteral("tile"), model, 0);
        QVERIFY(tile);
        // With page as its parent, the tile is deleted along with page when the test returns.
        tile->setParent(&page);
        verifyListed(tile, SPWClassGrid::tileArtwork());
    }
};

// QTEST_MAIN provides main, and the moc include compiles the Q_OBJECT metadata that lets the
// runner find the private slots.
QTEST_MAIN(HomeHeadersTest)
#include "tst_homeheaders.moc"

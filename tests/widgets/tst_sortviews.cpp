/*
 * Tests the sort title bar, which has a picker tab and two sort columns, and the single sort
 * option view. The tap helper plays a string of taps; the bar reports "picker" or a sort code to
 * its delegate, and sortBy keeps the last code. Codes depend on the identifier, arrows track each
 * column's direction and selection, and the option view sizes itself to its caption and picks its
 * arrow image from the selection and direction.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWSortOptionView.h"
#include "widgets/SPWSortTitleView.h"

#include "platform/ui/Application.h"
#include "support/Finger.h"

#include <QLabel>
#include <QTest>

namespace {
using Arrow = SPWSortTitleView::Arrow;
// Title colour of a column that is not the active one.
const QColor Grey(128, 128, 128);

// Each report becomes a word: "picker" or the sort code.
class Reports : public QObject, public SPWSortTitleViewDelegate {
public:
    // One word per report: "picker", or the sort code as a decimal number.
    QStringList lines;
    void SortBy(qint64 sortBy) override { lines.append(QString::number(sortBy)); }
    void ShowChoosePickerView() override { lines.append(QStringLiteral("picker")); }
};

// Answers neither report.
class Deaf : public SPWSortTitleViewDelegate {};

const QStringList LeaveTitles{"今日请假", "班级排序", "病事假排序"};
const QStringList EvaluateTitles{"11月份", "伙食排序", "校车排序"};

// "p" taps the picker tab, "1" and "2" the sort columns.
void tap(SPWSortTitleView& bar, const QString& taps) {
    // The bar is placed on a window only when it has no parent, so repeated calls reuse the same
    // placement.
    QVERIFY(bar.parentWidget() || Finger::place(&bar));
    for (QChar c : taps) {
        // 'p' maps to button 0, and a digit maps to the button at that index.
        const int index = c == 'p' ? 0 : c.digitValue();
        QVERIFY(Finger::tap(bar.buttons().at(index)));
    }
}
} // namespace

class SortViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tests place bars on windows, so the application is reset once after all of them.
    void cleanupTestCase() { Application::shared()->reset(); }

    void buildsThreeButtons() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        bar.SetTitleArr(LeaveTitles);
        QCOMPARE(bar.buttons().size(), 3);
        QCOMPARE(bar.sortBy(), -1);
        for (int i = 0; i < 3; ++i) {
            Button* button = bar.buttons().at(i);
            QCOMPARE(button->title(), LeaveTitles.at(i));
            QCOMPARE(ViewGeometry::tag(button), 1500 + i);
            // The 375-wide bar is split into three 125-wide columns with centres at 62.5, 187.5
            // and 312.5. Each 75x25 button is centred on its column, giving x = 25, 150 and 275,
            // and y = 5 centres it in the 35-tall bar.
            QCOMPARE(ViewGeometry::frame(button), QRectF((2 * i + 1) * 62.5 - 37.5, 5, 75, 25));
        }
        // The picker tab is filled with colour and has a white title, unlike the two grey columns.
        QCOMPARE(ViewGeometry::backgroundColor(bar.buttons().at(0)), QColor(91, 201, 225));
        QCOMPARE(bar.buttons().at(0)->titleColor(), QColor(Qt::white));
        for (int column = 1; column <= 2; ++column) {
            QCOMPARE(bar.buttons().at(column)->titleColor(), Grey);
            QCOMPARE(bar.arrow(column), Arrow::UnselectedAscending);
            QLabel* arrow = bar.arrowView(column);
            // Arrows are tagged 2501 and 2502, are found by those tags, sit on their button's
            // right edge and are centred vertically at 17.5.
            QCOMPARE(ViewGeometry::tag(arrow), 2500 + column);
            QCOMPARE(ViewGeometry::viewWithTag(&bar, 2500 + column), arrow);
            QCOMPARE(ViewGeometry::centerX(arrow), ViewGeometry::right(bar.buttons().at(column)));
            QCOMPARE(ViewGeometry::centerY(arrow), 17.5);
        }
    }

    // For both sorting identifiers, column 1 gives 2 when ascending and 1 when descending, and
    // column 2 gives 4 and 3. The first tap on a column is ascending and a repeat flips it. The
    // picker reports "picker" and then repeats the current code, as in "12p" giving 2, 4, picker,
    // 4.
    void tapsGiveCodes_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("taps");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<int>("sortBy");
        const QString leave = QStringLiteral("leaveRecord");
        const QString evaluate = QStringLiteral("evaluateList");
        QTest::newRow("picker first") << leave << "p" << QStringList{"picker"} << -1;
        QTest::newRow("first column flips") << leave << "111" << QStringList{"2", "1", "2"} << 2;
        QTest::newRow("second column flips") << leave << "22" << QStringList{"4", "3"} << 3;
        QTest::newRow("switching keeps ascending")
            << leave << "121" << QStringList{"2", "4", "2"} << 2;
        QTest::newRow("switching keeps descending")
            << leave << "1121" << QStringList{"2", "1", "4", "1"} << 1;
        QTest::newRow("picker repeats the code")
            << leave << "12p" << QStringList{"2", "4", "picker", "4"} << 4;
        // The picker tab unselects the arrow, so the same column starts ascending again.
        QTest::newRow("same column after picker")
            << leave << "11p1" << QStringList{"2", "1", "picker", "1", "2"} << 2;
        QTest::newRow("evaluation list maps alike")
            << evaluate << "1121" << QStringList{"2", "1", "4", "1"} << 1;
        QTest::newRow("other identifier never sorts") << "classList"
                                                      << "112p" << QStringList{"picker"} << -1;
        // With no identifier, column taps report nothing and sortBy stays at -1.
        QTest::newRow("no identifier never sorts") << QString() << "12" << QStringList{} << -1;
    }
    // sortBy ends as the last code reported, or -1 when none was.
    void tapsGiveCodes() {
        QFETCH(QString, identifier);
        QFETCH(QString, taps);
        QFETCH(QStringList, reports);
        QFETCH(int, sortBy);
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        Reports receiver;
        bar.setPropDel(&receiver);
        bar.setIdentifier(identifier);
        bar.SetTitleArr(identifier == "evaluateList" ? EvaluateTitles : LeaveTitles);
        tap(bar, taps);
        QCOMPARE(receiver.lines, reports);
        QCOMPARE(bar.sortBy(), sortBy);
    }

    void arrowsAndColoursFollowTheActiveColumn() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        bar.setIdentifier(QStringLiteral("leaveRecord"));
        bar.SetTitleArr(LeaveTitles);
        const QColor active(91, 201, 225);

        // Two taps leave column 1 selected and descending in the active colour, while column 2
        // stays unselected and ascending.
        tap(bar, "11");
        QCOMPARE(bar.arrow(1), Arrow::SelectedDescending);
        QCOMPARE(bar.buttons().at(1)->titleColor(), active);
        QCOMPARE(bar.arrow(2), Arrow::UnselectedAscending);

        tap(bar, "2");
        QCOMPARE(bar.arrow(1), Arrow::UnselectedDescending);
        QCOMPARE(bar.buttons().at(1)->titleColor(), Grey);
        QCOMPARE(bar.arrow(2), Arrow::SelectedAscending);
        QCOMPARE(bar.buttons().at(2)->titleColor(), active);

        // The picker tab unselects both arrows but keeps each direction, and turns column 2's
        // title grey again.
        tap(bar, "p");
        QCOMPARE(bar.arrow(1), Arrow::UnselectedDescending);
        QCOMPARE(bar.arrow(2), Arrow::UnselectedAscending);
        QCOMPARE(bar.buttons().at(2)->titleColor(), Grey);
        // The picker tab keeps its own look.
        QCOMPARE(bar.buttons().at(0)->titleColor(), QColor(Qt::white));

        // The arrow shows the image it claims to.
        QCOMPARE(bar.arrowView(1)->pixmap().toImage(),
                 ImageLibrary::pixmap(SPWSortTitleView::imageName(Arrow::UnselectedDescending))
                     .toImage());
    }

    // Without an identifier the arrows still flip, but no sort code is recorded.
    void withoutSortingIdentifierArrowsStillChange() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        bar.SetTitleArr(LeaveTitles);
        tap(bar, "11");
        QCOMPARE(bar.arrow(1), Arrow::SelectedDescending);
        QCOMPARE(bar.sortBy(), -1);
    }

    void delegateWithoutMethodsOrNoneGetsNothing() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        bar.setIdentifier(QStringLiteral("leaveRecord"));
        bar.SetTitleArr(LeaveTitles);
        // With no delegate the codes are still tracked: "1p2" ends on column 2 ascending, which is
        // 4.
        tap(bar, "1p2");
        QCOMPARE(bar.sortBy(), 4);
        Deaf deaf;
        bar.setPropDel(&deaf);
        // A delegate that answers neither report changes nothing: the picker, then column 2 twice,
        // ends on 3.
        tap(bar, "p22");
        QCOMPARE(bar.sortBy(), 3);
    }

    void goneDelegateIsNotCalled() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        bar.setIdentifier(QStringLiteral("leaveRecord"));
        bar.SetTitleArr(LeaveTitles);
        {
            Reports receiver;
            bar.setPropDel(&receiver);
        }
        // The receiver is gone before these taps, yet column 1 still records 2.
        tap(bar, "1p");
        QCOMPARE(bar.sortBy(), 2);
    }

    void pickerTabTitleChanges() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        // Renaming before any titles exist must not break anything; the later name is the one
        // shown on the picker tab.
        bar.ChangeFirstBtnName(QStringLiteral("before titles"));
        bar.SetTitleArr(LeaveTitles);
        bar.ChangeFirstBtnName(QStringLiteral("2016-03-05"));
        QCOMPARE(bar.buttons().at(0)->title(), QStringLiteral("2016-03-05"));
    }

    void titlesGivenAgainReplaceTheButtons() {
        SPWSortTitleView bar(QRectF(0, 0, 375, 35));
        bar.setIdentifier(QStringLiteral("evaluateList"));
        bar.SetTitleArr(LeaveTitles);
        bar.SetTitleArr(EvaluateTitles);
        QCOMPARE(bar.titles(), EvaluateTitles);
        // Giving titles again leaves exactly three buttons, not six.
        QCOMPARE(bar.findChildren<Button*>().size(), 3);
        tap(bar, "1");
        // The arrow found by its tag is the one on screen.
        QCOMPARE(ViewGeometry::viewWithTag(&bar, 2501), bar.arrowView(1));
        // On the evaluation list, a first tap on column 1 is selected and ascending.
        QCOMPARE(bar.arrow(1), Arrow::SelectedAscending);
    }

    void optionIsSizedToItsCaption() {
        SPWSortOptionView option(QStringLiteral("人数"));
        const qreal captionWidth = ViewGeometry::width(option.optionLabel());
        QCOMPARE(captionWidth,
                 qreal(qCeil(option.optionLabel()->fontMetrics().horizontalAdvance("人数"))));
        QVERIFY(captionWidth > 0);
        // Width is 10 padding + caption + 5 gap + 9 arrow + 10 padding, and the 9x5 arrow sits at
        // y = 20 in the 45-tall view.
        QCOMPARE(ViewGeometry::width(&option), 10 + captionWidth + 5 + 9 + 10);
        QCOMPARE(ViewGeometry::height(&option), 45.0);
        QCOMPARE(ViewGeometry::frame(option.optionDirection()),
                 QRectF(10 + captionWidth + 5, 20, 9, 5));
        QCOMPARE(option.optionLabel()->text(), QStringLiteral("人数"));
        QCOMPARE(option.optionLabel()->font().pixelSize(), 14);
        QCOMPARE(option.isSelected(), false);
        // By default the option is unselected with direction 0, which shows the unselected
        // descending image and a grey caption.
        QCOMPARE(option.direction(), 0u);
        QCOMPARE(option.directionImageName(), QStringLiteral("yuanzhangzhuye-weixuan-jiangxu"));
        QCOMPARE(option.optionLabel()->textColor(), QColor(153, 153, 153));
    }

    // Direction 1 is ascending and any other value, 0 or 2 here, is descending. Selection chooses
    // the image set and turns the caption the main colour.
    void optionAppearance_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<quint64>("direction");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QColor>("captionColor");
        const QColor main(77, 201, 227);
        const QColor grey(153, 153, 153);
        QTest::newRow("selected ascending")
            << true << quint64(1) << "yuanzhangzhuye-xuanzhong-shengxu" << main;
        QTest::newRow("selected descending")
            << true << quint64(0) << "yuanzhangzhuye-xuanzhong-jiangxu" << main;
        QTest::newRow("unselected ascending")
            << false << quint64(1) << "yuanzhangzhuye-weixuan-shengxu" << grey;
        QTest::newRow("unselected 2 is descending")
            << false << quint64(2) << "yuanzhangzhuye-weixuan-jiangxu" << grey;
        QTest::newRow("selected 2 is descending")
            << true << quint64(2) << "yuanzhangzhuye-xuanzhong-jiangxu" << main;
    }
    void optionAppearance() {
        QFETCH(bool, selected);
        QFETCH(quint64, direction);
        QFETCH(QString, image);
        QFETCH(QColor, captionColor);
        SPWSortOptionView option(QStringLiteral("人数"));
        option.setDirection(direction);
        option.setSelected(selected);
        QCOMPARE(option.directionImageName(), image);
        QCOMPARE(option.optionLabel()->textColor(), captionColor);
        QCOMPARE(option.optionDirection()->pixmap().toImage(),
                 ImageLibrary::pixmap(image, QSizeF(9, 5)).toImage());
        // Setting the direction after the selection refreshes the arrow too.
        option.setDirection(direction == 1 ? 0 : 1);
        QVERIFY(option.directionImageName() != image);
        QCOMPARE(option.optionLabel()->textColor(), captionColor);
    }
};

QTEST_MAIN(SortViewsTest)
#include "tst_sortviews.moc"

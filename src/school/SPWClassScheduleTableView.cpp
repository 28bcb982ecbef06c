/*
 * Lists one day's lessons as a single run of rows: the "am" entries first, then the "pm" entries.
 * Each question about a row is answered afresh from the stored curriculum object. Setting a new
 * curriculum reloads the table. A missing curriculum reads as two empty lists, so the page shows
 * no rows.
 */
#include "school/SPWClassScheduleTableView.h"

#include "school/SPWClassScheduleCell.h"

#include <QJsonArray>

namespace {
constexpr QLatin1StringView CellIdentifier{"SPWClassScheduleCell"};
} // namespace

SPWClassScheduleTableView::SPWClassScheduleTableView(QWidget* parent)
    : TableView(parent) {
    setObjectName(QStringLiteral("classScheduleTableView"));
    // Rows only show lessons; tapping them does nothing.
    setAllowsSelection(false);
    setAlwaysBounceVertical(true);
    setSectionHeaderHeight(0);
    setSectionFooterHeight(0);
    setTableFooterView(new QWidget);
    // The factory makes every dequeued cell an SPWClassScheduleCell, which the cast in
    // cellForRow() relies on.
    registerCell(CellIdentifier, [] { return new SPWClassScheduleCell; });
    setDataSource(this);
    setDelegate(this);
}

void SPWClassScheduleTableView::setCurriculumList(
    const std::optional<QJsonObject>& curriculumList) {
    m_curriculumList = curriculumList;
    reloadData();
}

QJsonArray SPWClassScheduleTableView::lessons(const QString& key) const {
    return m_curriculumList ? m_curriculumList->value(key).toArray() : QJsonArray();
}

// Worked mapping: with 3 morning lessons, rows 0 to 2 are "am" entries 0 to 2, and row 4 is "pm"
// entry 4 - 3 = 1.
QJsonObject SPWClassScheduleTableView::lessonAt(int row) const {
    const QJsonArray am = lessons(QStringLiteral("am"));
    if (row < am.size())
        return am.at(row).toObject();
    return lessons(QStringLiteral("pm")).at(row - am.size()).toObject();
}

// With 3 morning lessons, only row 3 opens the afternoon. With none, row 0 does not, so an
// afternoon-only day has no band.
bool SPWClassScheduleTableView::opensAfternoon(int row) const {
    const int mornings = int(lessons(QStringLiteral("am")).size());
    return mornings > 0 && row == mornings;
}

int SPWClassScheduleTableView::numberOfRows(TableView*, int) {
    return int(lessons(QStringLiteral("am")).size() + lessons(QStringLiteral("pm")).size());
}

TableViewCell* SPWClassScheduleTableView::cellForRow(TableView*, const IndexPath& indexPath) {
    auto* cell = static_cast<SPWClassScheduleCell*>(dequeueReusableCell(CellIdentifier));
    cell->updateCellWithCurriculum(lessonAt(indexPath.row));
    cell->showTopSepeator(opensAfternoon(indexPath.row));
    return cell;
}

// The extra 20 points become the separator band above the lesson, since the cell keeps its lesson
// in the bottom 40.
qreal SPWClassScheduleTableView::heightForRow(TableView*, const IndexPath& indexPath) {
    return opensAfternoon(indexPath.row) ? 60 : 40;
}

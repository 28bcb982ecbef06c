#pragma once

#include "platform/ui/TableView.h"

#include <QJsonObject>
#include <optional>

// One day of the timetable: its morning lessons, then its afternoon lessons. The page is its
// own data source and delegate. A sideways drag on it moves the pages it lies on, as a scroll
// view leaves a drag it cannot follow to the view around it.
class SPWClassScheduleTableView : public TableView,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    explicit SPWClassScheduleTableView(QWidget* parent = nullptr);

    // The day's "curriculum" ("am" and "pm" lists); nothing for a day without lessons.
    std::optional<QJsonObject> curriculumList() const { return m_curriculumList; }
    void setCurriculumList(const std::optional<QJsonObject>& curriculumList);

    // The table's own questions, beside the answers it gives itself as its data source.
    using TableView::cellForRow;
    using TableView::numberOfRows;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    QJsonArray lessons(const QString& key) const;
    QJsonObject lessonAt(int row) const;
    // The first afternoon row after morning rows: taller, with the line at its top.
    bool opensAfternoon(int row) const;

    std::optional<QJsonObject> m_curriculumList;
};

#pragma once

#include "platform/ui/TableViewHeaderFooterView.h"

#include <functional>

class Label;
class QLabel;
class TableView;

// The header of one group of the director's leave list: the class name and its counts (type 1)
// or the counts of one kind of leave (type 2), on a white band under a 10-point gap. A tap on it
// opens or closes the group.
class SPWTodayLeaveListHeader : public TableViewHeaderFooterView {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"QueHeaderSection"};

    explicit SPWTodayLeaveListHeader(QWidget* parent = nullptr);

    // A header from the table's pool, or a new one, of the type given.
    static SPWTodayLeaveListHeader* HeaderSectionWithTableView(TableView* tableView, int type);

    int type() const { return m_iType; }
    void setType(int type);
    void ClearData();
    void SetSubviewsDataWithTitle(const QString& title, qint64 totalPersonNum, qint64 sickLeaveNum,
                                  qint64 affairLeaveNum, qint64 feverNum);

    void setOpenGroup(std::function<void()> openGroup) { m_openGroup = std::move(openGroup); }
    // What a tap on the header does.
    void openGroup();

    Label* classNameLabel() const { return m_pClassName; }
    QLabel* introLabel() const { return m_pIntro; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    int m_iType = 1;
    QWidget* m_pBg = nullptr;
    QWidget* m_pLine = nullptr;
    Label* m_pClassName = nullptr;
    QLabel* m_pIntro = nullptr;
    std::function<void()> m_openGroup;
};

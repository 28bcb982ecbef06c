#pragma once

#include "platform/ui/TableViewCell.h"

#include <QRect>

class Label;

// A stop of a route on its way: the stop's name on the route's line, then the times of the
// morning and the afternoon run, shown as the school wrote them.
class SPWBusScheduleTableCell : public TableViewCell {
    Q_OBJECT
public:
    // Where the name and the two times stand in a row of the given width; the caption row uses
    // the same columns.
    struct Columns {
        QRect name;
        QRect morning;
        QRect afternoon;
    };
    static Columns columns(int width);
    static constexpr int LineX = 26;

    explicit SPWBusScheduleTableCell(QWidget* parent = nullptr);

    Label* stopName() const { return m_stopName; }
    Label* morningTime() const { return m_morningTime; }
    Label* afternoonTime() const { return m_afternoonTime; }

    void updateCell(const QString& name, const QString& morning, const QString& afternoon);
    // The route's first stop: its line starts at the stop, not above it.
    bool isFirstStop() const { return m_firstStop; }
    void setFirstStop(bool first);

    void prepareForReuse() override;

protected:
    SPWBusScheduleTableCell(const QString& reuseIdentifier, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The end of the route draws its line down to the stop only, and a bolder mark.
    virtual bool isLastStop() const { return false; }

private:
    Label* m_stopName = nullptr;
    Label* m_morningTime = nullptr;
    Label* m_afternoonTime = nullptr;
    bool m_firstStop = false;
};

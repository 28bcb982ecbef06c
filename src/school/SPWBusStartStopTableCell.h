#pragma once

#include "platform/ui/TableViewCell.h"

class Label;

// The first row of a route: the captions of the stop column and of the two runs' times.
class SPWBusStartStopTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit SPWBusStartStopTableCell(QWidget* parent = nullptr);

    Label* stopName() const { return m_stopName; }
    Label* morningCaption() const { return m_morningCaption; }
    Label* afternoonCaption() const { return m_afternoonCaption; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_stopName = nullptr;
    Label* m_morningCaption = nullptr;
    Label* m_afternoonCaption = nullptr;
};

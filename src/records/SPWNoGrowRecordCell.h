#pragma once

#include "platform/ui/TableViewCell.h"

class Label;

// The row a child's page shows while the child has no growth post yet.
class SPWNoGrowRecordCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWNoGrowRecordCell"};
    static constexpr int Height = 90;

    explicit SPWNoGrowRecordCell(QWidget* parent = nullptr);

    Label* messageLabel() const { return m_messageLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_messageLabel = nullptr;
};

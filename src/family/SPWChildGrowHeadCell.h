/*
 * Declares the heading cell for the growth posts: a fixed-height row with a coloured bar and a
 * title.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

class Label;

// The heading above the child's growth posts.
class SPWChildGrowHeadCell : public TableViewCell {
    Q_OBJECT
public:
    // Passed to TableViewCell's constructor as this cell's identifier.
    static constexpr QLatin1StringView Identifier{"SPWChildGrowHeadCell"};
    // Also the title's height in the layout.
    static constexpr int Height = 40;

    explicit SPWChildGrowHeadCell(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_mark = nullptr;
    Label* m_title = nullptr;
};

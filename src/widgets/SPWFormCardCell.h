#pragma once

#include "platform/ui/TableViewCell.h"
#include "widgets/SPWFormPage.h"

#include <memory>

// A fixed row of a form table: a white card of icon-led field rows, as on the form pages, with
// room below it. The screen fills the card through builder() and hands the cell out from
// cellForRow; its height is height().
class SPWFormCardCell : public TableViewCell {
    Q_OBJECT
public:
    // A card of `rows` rows, `below` points of room under it (for what the screen adds there).
    SPWFormCardCell(int rows, QWidget* parent, int below = 12);
    ~SPWFormCardCell() override;

    SPWFormPage& builder() { return *m_builder; }
    QWidget* card() const { return m_card; }
    int height() const { return m_height; }

    static constexpr int Margin = 16;

private:
    std::unique_ptr<SPWFormPage> m_builder;
    QWidget* m_card = nullptr;
    int m_height = 0;
};

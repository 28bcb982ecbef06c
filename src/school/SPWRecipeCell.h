#pragma once

#include "platform/ui/TableViewCell.h"

class Label;

// One meal of the menu: its name on the left, the dishes wrapping beside it, and a line at the
// top that the first meal hides.
class SPWRecipeCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWRecipeCell"};

    explicit SPWRecipeCell(QWidget* parent = nullptr);

    Label* recipeNameLabel() const { return m_recipeNameLabel; }
    Label* recipeLabel() const { return m_recipeLabel; }
    QWidget* topSeperator() const { return m_topSeperator; }

    // The height a row needs to show the dishes whole at a width.
    static qreal heightFor(const QString& recipe, qreal width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_recipeNameLabel;
    Label* m_recipeLabel;
    QWidget* m_topSeperator;
};

#pragma once

#include "platform/ui/TableViewHeaderFooterView.h"

class Label;
class QLabel;

// The head of a route's section: the bus mark and the route's name on the page grey.
class SPWBusSectionHeaderView : public TableViewHeaderFooterView {
    Q_OBJECT
public:
    explicit SPWBusSectionHeaderView(QWidget* parent = nullptr);

    Label* lineName() const { return m_lineName; }
    QWidget* backgroundView() const { return m_backgroundView; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_backgroundView = nullptr;
    QLabel* m_icon = nullptr;
    Label* m_lineName = nullptr;
};

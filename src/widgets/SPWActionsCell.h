#pragma once

#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QVariantList>
#include <functional>

class SPWActionControl;

// A row of round actions spread evenly over the cell's width; reports the tapped action's index.
class SPWActionsCell : public TableViewCell {
    Q_OBJECT
public:
    using SPWActionsCallback = std::function<void(quint64 index)>;
    static constexpr qreal ItemWidth = 45;
    static constexpr qreal ItemInset = 12;

    explicit SPWActionsCell(QWidget* parent = nullptr);

    SPWActionsCallback callback() const { return m_callback; }
    void setCallback(SPWActionsCallback callback) { m_callback = std::move(callback); }
    QWidget* actionView() const { return m_actionView; }
    const QList<SPWActionControl*>& actionControlArray() const { return m_actionControlArray; }

    // Each element is a map with "image" (an image name) and "title"; replaces the row's items.
    void addActions(const QVariantList& actions);
    void controlAction(SPWActionControl* control);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    SPWActionsCallback m_callback;
    QWidget* m_actionView = nullptr;
    QList<SPWActionControl*> m_actionControlArray;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QJsonObject>

class Label;
class QLabel;
class SPWHeadButton;

// One child of the parent's children list: the picture (ringed in the main colour for the
// current child), the name, the current-child mark and the badge of a relation that still
// awaits the first parent's approval.
class SPWChildListCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWChildListCell"};
    static constexpr int Height = 76;

    explicit SPWChildListCell(QWidget* parent = nullptr);

    QWidget* topSeperator() const { return m_topSeperator; }
    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* currentChild() const { return m_currentChild; }
    QLabel* propLimitImage() const { return m_propLimitImage; }

    void updateCellWithData(const QJsonObject& child);
    // NO: the user's relation to the child awaits approval, and the badge shows.
    void SetHaveLimitForUser(bool haveLimit);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void awakeFromNib();
    void layoutSubviews();

    QWidget* m_topSeperator = nullptr;
    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_currentChild = nullptr;
    QLabel* m_propLimitImage = nullptr;
    QLabel* m_arrow = nullptr;
};

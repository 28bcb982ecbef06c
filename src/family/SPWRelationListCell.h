#pragma once

#include "widgets/SPWListRowCell.h"

#include <QJsonObject>
#include <functional>

class Button;
class Label;
class SPWHeadButton;

// One family member in the family list: avatar, relation title, the lines between rows and the
// first parent's "审核" button for a relative who waits for approval.
class SPWRelationListCell : public SPWListRowCell {
    Q_OBJECT
public:
    static constexpr qreal RowHeight = 64;

    explicit SPWRelationListCell(QWidget* parent = nullptr);

    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* namelLabel() const { return m_namelLabel; }
    Button* auditButton() const { return m_auditButton; }
    QWidget* topSeperator() const { return m_topSeperator; }
    QWidget* middleSeperator() const { return m_middleSeperator; }
    QWidget* bottonSeperator() const { return m_bottonSeperator; }

    // A member record: "headIcon", "relation".
    void updateCellWithData(const QJsonObject& member);
    // What the audit button does; the list sets it.
    void setButtonAction(std::function<void(SPWRelationListCell*)> action) {
        m_buttonAction = std::move(action);
    }
    void auditButtonAction();

    void prepareForReuse() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutSubviews() override;

    SPWHeadButton* m_headIcon = nullptr;
    Label* m_namelLabel = nullptr;
    Button* m_auditButton = nullptr;
    QWidget* m_topSeperator = nullptr;
    QWidget* m_middleSeperator = nullptr;
    QWidget* m_bottonSeperator = nullptr;
    std::function<void(SPWRelationListCell*)> m_buttonAction;
};

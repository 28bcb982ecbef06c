#pragma once

#include "family/SPWAvatarRowCell.h"

#include <QJsonObject>
#include <functional>

class Button;
class Label;

// One family member in the family list: avatar, relation title, the lines between rows and the
// first parent's "审核" button for a relative who waits for approval.
class SPWRelationListCell : public SPWAvatarRowCell {
    Q_OBJECT
public:
    explicit SPWRelationListCell(QWidget* parent = nullptr);

    Label* namelLabel() const { return nameLine(); }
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

    Button* m_auditButton = nullptr;
    QWidget* m_topSeperator = nullptr;
    QWidget* m_middleSeperator = nullptr;
    QWidget* m_bottonSeperator = nullptr;
    std::function<void(SPWRelationListCell*)> m_buttonAction;
};

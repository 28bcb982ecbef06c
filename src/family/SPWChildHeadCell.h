#pragma once

#include "platform/ui/TableViewCell.h"
#include "widgets/SPWRichText.h"

#include <QJsonObject>
#include <functional>

class Button;
class ImageView;
class Label;
class QLabel;
class SPWBlueButton;
class SPWHeadButton;

// The head of a child's page for the staff: avatar with the gender mark, name and nickname,
// birthday and food restrictions, and two buttons: "审核" (approve or reject a child waiting to
// enter the class) and the child's parents.
class SPWChildHeadCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWChildHeadCell"};
    static constexpr int Height = 175;

    explicit SPWChildHeadCell(QWidget* parent = nullptr);

    // Fills the row from the child info; an empty one changes nothing.
    void updateCellWithData(const QJsonObject& childInfo);
    // The status button by the child's status: "审核" while it waits (0), hidden otherwise.
    void updateState(qint64 state);
    void hideStatusButton(bool hide);

    void setStatusButtonAction(std::function<void()> action) { m_statusAction = std::move(action); }
    void setParentButtonAction(std::function<void()> action) { m_parentAction = std::move(action); }

    // "Name nickname": the name alone when the nickname is empty or "(null)".
    static QString nameText(const QJsonObject& childInfo);

    SPWBlueButton* statusButton() const { return m_statusButton; }
    Button* parentInfoButton() const { return m_parentInfoButton; }
    SPWHeadButton* headIcon() const { return m_headIcon; }
    QLabel* nameLabel() const { return m_nameLabel; }
    Label* birthdayLabel() const { return m_birthdayLabel; }
    Label* foodProhibitLabel() const { return m_foodProhibitLabel; }
    ImageView* childGenderImg() const { return m_childGenderImg; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    QWidget* m_card = nullptr;
    SPWHeadButton* m_headIcon = nullptr;
    ImageView* m_childGenderImg = nullptr;
    QLabel* m_nameLabel = nullptr;
    // The name and the nickname after it, shown at the label's width.
    QList<SPWRichTextRun> m_nameRuns;
    Label* m_birthdayLabel = nullptr;
    Label* m_foodProhibitLabel = nullptr;
    SPWBlueButton* m_statusButton = nullptr;
    Button* m_parentInfoButton = nullptr;
    std::function<void()> m_statusAction;
    std::function<void()> m_parentAction;
};

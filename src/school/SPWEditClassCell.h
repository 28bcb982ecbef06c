#pragma once

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/WeakDelegate.h"
#include "school/SPWEditClassCellDelegate.h"

#include <QPointer>
#include <functional>
#include <memory>

class Button;
class QLabel;
class SPWClassInfo;
class SPWTextField;
class TextField;

// One class of class management: its year (picked from the last four years, never typed) and
// its name, with delete and graduate buttons that slide in when offered. What the user does is
// reported through the four blocks, each on the turn after the event, and the delegate.
class SPWEditClassCell : public TableViewCell, public TextFieldDelegate {
    Q_OBJECT
public:
    using Block = std::function<void(SPWEditClassCell* cell)>;

    static constexpr QLatin1StringView ReuseIdentifier{"SPWEditClassCell"};
    static constexpr qreal ShownConstraint = 0;
    static constexpr qreal HiddenConstraint = -50;

    explicit SPWEditClassCell(QWidget* parent = nullptr);

    std::shared_ptr<SPWClassInfo> data() const { return m_data; }
    void updateCellWithData(const std::shared_ptr<SPWClassInfo>& data);
    void setCanEdit(bool canEdit);
    void showDelete(bool show);
    void showGraduation(bool show);
    QString selectedYear() const;
    QString className() const;
    // The name field, its text first cut to 6 characters when it measures 7 or more.
    SPWTextField* getNameField();

    SPWTextField* yearTextField() const { return m_yearTextField; }
    SPWTextField* classNameTextField() const { return m_classNameTextField; }
    Button* deleteButton() const { return m_deleteButton; }
    Button* graduateButton() const { return m_graduateButton; }
    qreal indicatorConstraint() const { return m_indicatorConstraint; }
    qreal deleteButtonTrailConstraint() const { return m_deleteTrail; }
    qreal graduateButtonTrailConstraint() const { return m_graduateTrail; }

    SPWEditClassCellDelegate* propDel() const { return m_propDel.get(); }
    void setPropDel(SPWEditClassCellDelegate* delegate) { m_propDel.set(delegate); }

    void setDeleteCallback(Block block) { m_deleteCallback = std::move(block); }
    void setGraduateCallback(Block block) { m_graduateCallback = std::move(block); }
    void setGradeChanged(Block block) { m_gradeChanged = std::move(block); }
    void setClassNameChanged(Block block) { m_classNameChanged = std::move(block); }

    void deleteAction();
    void graduateAction();

    void prepareForReuse() override;

    // TextFieldDelegate
    bool shouldBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;
    void didEndEditing(TextField* field) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCard();
    void showYearPicker();
    // Runs a block with this cell on the next turn, if both are still there.
    void later(const Block& block);

    std::shared_ptr<SPWClassInfo> m_data;
    QWidget* m_card = nullptr;
    SPWTextField* m_yearTextField = nullptr;
    QLabel* m_indicator = nullptr;
    SPWTextField* m_classNameTextField = nullptr;
    Button* m_deleteButton = nullptr;
    Button* m_graduateButton = nullptr;
    qreal m_indicatorConstraint = 8;
    qreal m_deleteTrail = HiddenConstraint;
    qreal m_graduateTrail = HiddenConstraint;
    WeakDelegate<SPWEditClassCellDelegate> m_propDel;
    Block m_deleteCallback;
    Block m_graduateCallback;
    Block m_gradeChanged;
    Block m_classNameChanged;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <utility>

class Button;
class Label;
class SPWHeadButton;

// One child's row of the class entry: the avatar, the name and, in each kind's cell, the
// controls for its value. A choice cell shows its chosen option by disabling that option's
// button (whose disabled look is the chosen one); all others stay enabled. Every change is
// reported through valueChanged with the new value code.
class SPWInputLiveRecordBaseCell : public TableViewCell {
    Q_OBJECT
public:
    using ValueChanged = std::function<void(SPWInputLiveRecordBaseCell* cell, qint64 value)>;

    static constexpr qreal RowHeight = 64;

    explicit SPWInputLiveRecordBaseCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }

    const ValueChanged& valueChanged() const { return m_valueChanged; }
    void setValueChanged(ValueChanged valueChanged) { m_valueChanged = std::move(valueChanged); }

    // A child of the class list: "headIcon" and "childName".
    void updateChildInfo(const QJsonObject& child);
    // Shows a stored value code.
    virtual void updateValue(qint64 value);
    // Shows that the child has no value yet: no option chosen.
    virtual void showNoValue();
    // What a tap on one of the cell's option buttons does.
    virtual void buttonAction(Button* sender);

    // The option buttons in the order the row shows them (empty for a cell without options).
    QList<Button*> options() const;
    // The chosen option; nullptr when none.
    Button* chosenOption() const;

    void prepareForReuse() override;

    // The centres of `count` equal option columns in a row of the given width; the kind's
    // header puts its captions over them.
    static QList<qreal> optionCentres(int count, qreal width);
    static constexpr qreal OptionSide = 36;

protected:
    // A choice: its button, named for tests, with the plain and the chosen look.
    Button* addOption(const QString& objectName, qint64 code, const QString& image,
                      const QString& chosenImage);
    // Marks the option with this code as chosen (no report).
    void chooseCode(qint64 code);
    void report(qint64 value);
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    virtual void layoutSubviews();

private:
    void choose(Button* option);

    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    ValueChanged m_valueChanged;
    QList<std::pair<Button*, qint64>> m_options;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QJsonObject>

class Label;

// One lesson of a day: the part of the day, the lesson's name and its note. The first afternoon
// lesson after morning lessons is taller and shows a line at its top.
class SPWClassScheduleCell : public TableViewCell {
    Q_OBJECT
public:
    explicit SPWClassScheduleCell(QWidget* parent = nullptr);

    Label* timeLabel() const { return m_timeLabel; }
    Label* classLabel() const { return m_classLabel; }
    Label* memolLabel() const { return m_memolLabel; }
    QWidget* topSeperatorLIne() const { return m_topSeperatorLIne; }

    void updateCellWithCurriculum(const QJsonObject& curriculum);
    void showTopSepeator(bool show);
    // "上午" for type 1, "下午" for any other type.
    static QString timeWithType(const QJsonValue& type);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    Label* m_timeLabel = nullptr;
    Label* m_classLabel = nullptr;
    Label* m_memolLabel = nullptr;
    QWidget* m_topSeperatorLIne = nullptr;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class ImageView;
class Label;
class SPWLiveRecord;
struct SPWArtworkList;

// A meal of today on the parent's home: the meal's name, and on the right the icon and text of
// what the child ate, or "没吃" when the meal has no record of the child.
class SPWLifeRecordCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal RowHeight = 40;
    // The faces of its texts and the icons of every meal and snack value.
    static SPWArtworkList artwork();

    explicit SPWLifeRecordCell(QWidget* parent = nullptr);

    Label* typeLabel() const { return m_typeLabel; }
    ImageView* countImage() const { return m_countImage; }
    Label* conditionLabel() const { return m_conditionLabel; }
    QWidget* seperatorLine() const { return m_seperatorLine; }

    void updateCellWithLiveRecord(const std::shared_ptr<SPWLiveRecord>& record);
    void showSeperatorLine(bool show);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    Label* m_typeLabel = nullptr;
    ImageView* m_countImage = nullptr;
    Label* m_conditionLabel = nullptr;
    QWidget* m_seperatorLine = nullptr;
};

#pragma once

#include "widgets/SPWListRowCell.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class Image;
class ImageView;
class Label;
class SPWLiveRecord;

// One life-record kind of a day in the overviews: the kind's icon and name, the recipe of a
// meal below its name, and on the right either the child's value (its icon and text), or the
// class's "recorded/children" count, or the finish mark once the whole class is recorded.
class SPWLiveRecordListCell : public SPWListRowCell {
    Q_OBJECT
public:
    static constexpr qreal RowHeight = 72;
    // Side of the icon that goes with a record's value, here and on the parent's home.
    static constexpr qreal ValueSide = 30;

    // The icon of the record's value at ValueSide; an empty image when it has none.
    static Image valueImage(const SPWLiveRecord& record);

    explicit SPWLiveRecordListCell(QWidget* parent = nullptr);

    ImageView* typeImage() const { return m_typeImage; }
    Label* nameLabel() const { return m_nameLabel; }
    // Collapsed: nothing fills it.
    Label* timeLabel() const { return m_timeLabel; }
    // The recipe, shown for the meals only.
    Label* detailLabel() const { return m_detailLabel; }
    ImageView* countImage() const { return m_countImage; }
    Label* countLabel() const { return m_countLabel; }
    ImageView* finishImage() const { return m_finishImage; }
    // The recipe as given; the label may show it shortened to fit.
    QString recipe() const { return m_recipe; }

    // The kind, and the record's own value when it holds one (the count of water, the
    // condition of the other kinds).
    void updateCellWithLiveRecord(const std::shared_ptr<SPWLiveRecord>& record);
    // The class's figures of the kind ("type", "recordsCount", "childCount"); nothing changes
    // without them.
    void updateStatistics(const std::optional<QJsonObject>& statistics);
    void updateRecipe(const QString& recipe);

    void prepareForReuse() override;

private:
    void layoutSubviews() override;

    ImageView* m_typeImage = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_timeLabel = nullptr;
    Label* m_detailLabel = nullptr;
    ImageView* m_countImage = nullptr;
    Label* m_countLabel = nullptr;
    ImageView* m_finishImage = nullptr;
    QString m_recipe;
    bool m_meal = false;
};

#pragma once

#include "platform/ui/TableViewCell.h"
#include "platform/ui/WeakDelegate.h"
#include "records/SPWGrowRecordCellDelegate.h"

#include <memory>

class Button;
class ImageView;
class Label;
class SPWGrowRecord;
class SPWHeadButton;
struct SPWArtworkList;

// One growth post: the author's avatar and name, whose the child is to the author, when it was
// posted and the weather, one square picture across the width, then the text. The growth list,
// the parent's home and the child's page all show posts with it; a tap on the picture asks the
// delegate to show it full screen.
//
// A post's height never waits for its picture: a post with a picture address always has its
// square block, the screen's width high, whether the picture is on its way, shown or cannot be
// had (the square then stays empty). So a row measured once stays as high as its cell draws.
class SPWGrowRecordCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWGrowRecordCell"};
    // Every face and named picture it draws (the photo and the author's picture are fetched).
    static SPWArtworkList artwork();

    explicit SPWGrowRecordCell(QWidget* parent = nullptr);

    SPWGrowRecordCellDelegate* propDelegate() const { return m_propDelegate.get(); }
    void setPropDelegate(SPWGrowRecordCellDelegate* delegate) { m_propDelegate.set(delegate); }

    // The white layout every list uses; both arguments have no effect.
    void updateCellLayout(bool flag, float imageRatio);
    // Fills the cell on the main thread's next turn, so any thread may call it; a later fill
    // wins over one still waiting.
    void updateCellWithData(const std::shared_ptr<SPWGrowRecord>& record);
    // Fills the cell now (the measuring cell of a list).
    void updateCellOnMainThread(const std::shared_ptr<SPWGrowRecord>& record);
    // The row height of the post last filled in; the flag has no effect.
    qreal cellHeight(bool flag) const;
    // Hides the line across the top from the next fill on.
    void HideSepLine0(bool hide);
    // A cell that only measures loads no pictures and lays out at the width of its list (its
    // parent).
    void setMeasuring(bool measuring) { m_measuring = measuring; }

    // The picture's tap.
    void SaveGrowImage();

    std::shared_ptr<SPWGrowRecord> record() const { return m_record; }
    SPWHeadButton* headButton() const { return m_headButton; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* relationLabel() const { return m_relationLabel; }
    Label* timeLabel() const { return m_timeLabel; }
    Label* weatherLabel() const { return m_weatherLabel; }
    ImageView* growImageView() const { return m_growImageView; }
    Label* growTextLabel() const { return m_growTextLabel; }
    QWidget* topLine() const { return m_topLine; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill(const std::shared_ptr<SPWGrowRecord>& record);
    void layoutSubviews();
    bool showsPicture() const;
    // The width the cell lays out at: its own, or for the measuring cell its list's.
    qreal layoutWidth() const;

    WeakDelegate<SPWGrowRecordCellDelegate> m_propDelegate;
    std::shared_ptr<SPWGrowRecord> m_record;
    quint64 m_fillGeneration = 0;
    bool m_measuring = false;
    bool m_hideTopLine = false;

    ImageView* m_backgroundImageView = nullptr;
    QWidget* m_growContentView = nullptr;
    SPWHeadButton* m_headButton = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_relationLabel = nullptr;
    Label* m_timeLabel = nullptr;
    Label* m_weatherLabel = nullptr;
    ImageView* m_growImageView = nullptr;
    Button* m_imageButton = nullptr;
    Label* m_growTextLabel = nullptr;
    QWidget* m_topLine = nullptr;
    QWidget* m_bottomLine = nullptr;
    QWidget* m_bottomBand = nullptr;

    // What the layout's constraints were: the measures of the white layout.
    qreal m_contentViewTop = 4;
    qreal m_bottomSeperatorHeight = 0;
    qreal m_growImageHeight = 0;
    qreal m_growTextLeading = 12;
    qreal m_growTextTrailing = 12;
    qreal m_textHeight = 0;
};

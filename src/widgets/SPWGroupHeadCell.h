#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

class ImageView;
class Label;
struct SPWArtworkList;

// A section head row: a small picture and a title.
class SPWGroupHeadCell : public TableViewCell {
    Q_OBJECT
public:
    // The title's face; the picture is the caller's.
    static SPWArtworkList artwork();

    explicit SPWGroupHeadCell(QWidget* parent = nullptr);

    ImageView* headImageView() const { return m_headImageView; }
    Label* titleLable() const { return m_titleLable; }

    void updateCellWithImage(const Image& image, const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    ImageView* m_headImageView = nullptr;
    Label* m_titleLable = nullptr;
};

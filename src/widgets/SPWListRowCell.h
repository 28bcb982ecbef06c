#pragma once

#include "platform/ui/TableViewCell.h"

#include <QRectF>

// A white list row led by a picture (an avatar, a kind's icon) of LeadSide points, centred
// upright 15 points in, with its text from TextLeft on. The row lays out its parts in
// layoutSubviews() whenever its size changes (a subclass also calls it once it has made them),
// and may draw the hairline under its text.
class SPWListRowCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal LeadSide = 44;
    static constexpr qreal TextLeft = 15 + LeadSide + 12;

protected:
    enum class Divider { None, UnderText };

    SPWListRowCell(const QString& reuseIdentifier, Divider divider, QWidget* parent);

    // Where the leading picture sits in the row as it is now.
    QRectF leadFrame() const;

    virtual void layoutSubviews() = 0;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Divider m_divider;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QJsonObject>

class ImageView;
class Label;

// One broadcast in the message list: the sender's icon (system, director or teacher), the
// message text on up to two lines, a small tag saying whom it was sent to (none for system
// notices) and the day it was sent ("yy/MM/dd"). Texts are plain.
class SPWMessageViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWMessageViewCell"};
    static constexpr qreal RowHeight = 78;

    explicit SPWMessageViewCell(QWidget* parent = nullptr);

    ImageView* messageImage() const { return m_messageImage; }
    Label* messageTitleLabel() const { return m_messageTitleLabel; }
    Label* timeLabel() const { return m_timeLabel; }
    Label* schooAndClassNameLabel() const { return m_schooAndClassNameLabel; }

    // A message dictionary: "type" (0 system, 1 director, any other a teacher), "content",
    // "create_at" (seconds since 1970). Fills every part, so a reused row keeps nothing.
    void updateCellWithData(const QJsonObject& message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutSubviews();

    ImageView* m_messageImage;
    Label* m_messageTitleLabel;
    Label* m_timeLabel;
    Label* m_schooAndClassNameLabel;
};

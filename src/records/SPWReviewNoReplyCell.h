#pragma once

#include "platform/ui/TableViewCell.h"
#include "records/SPWReviewCellParts.h"

#include <memory>

class Label;
class SPWHeadButton;
class SPWReview;

// A monthly review in the history of a teacher or a parent, without a reply: the month it was
// written in, the viewer's own avatar and name, the three ratings, the suggestion and its date.
// SPWReviewTableCell adds the director's reply below.
class SPWReviewNoReplyCell : public TableViewCell {
    Q_OBJECT
public:
    explicit SPWReviewNoReplyCell(QWidget* parent = nullptr);

    Label* month() const { return m_month; }
    Label* teacherRating() const { return m_parts.teacherRating; }
    Label* foodRating() const { return m_parts.foodRating; }
    Label* busRating() const { return m_parts.busRating; }
    Label* name() const { return m_name; }
    Label* sugestion() const { return m_sugestion; }
    Label* createDate() const { return m_createDate; }
    Label* reply() const { return m_parts.reply; }
    Label* replyDate() const { return m_parts.replyDate; }
    SPWHeadButton* avatar() const { return m_avatar; }

    // The review's texts; the name and the avatar are the viewer's.
    void configure(const SPWReview& review, const QString& viewerName, const QString& viewerAvatar);
    void prepareForReuse() override;

    // The row's height for these texts at this width.
    static qreal heightFor(const SPWReview& review, bool withReply, qreal width);

protected:
    SPWReviewNoReplyCell(bool withReply, const QString& reuseIdentifier, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Places the views for the width and answers the height they need.
    static qreal layout(qreal width, const QString& suggestion, const QString& reply,
                        bool withReply, SPWReviewNoReplyCell* cell);

    bool m_withReply;
    Label* m_month = nullptr;
    SPWHeadButton* m_avatar = nullptr;
    Label* m_name = nullptr;
    Label* m_createDate = nullptr;
    Label* m_sugestion = nullptr;
    SPWReviewCellParts m_parts;
    QRectF m_card;
    QRectF m_replyBox;
};

#pragma once

#include "platform/ui/TableViewCell.h"
#include "records/SPWReviewCellParts.h"

class Label;
class SPWHeadButton;
class SPWReview;

// A parent's monthly review as the director reads it: the child with its class, the parent
// with the relation, the three ratings, the suggestion and its date, and the director's reply.
// SPWDirectorNoReplyReviewTableCell shows a reply button in place of the reply.
class SPWDirectorReviewTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit SPWDirectorReviewTableCell(QWidget* parent = nullptr);

    SPWHeadButton* childAvatar() const { return m_childAvatar; }
    SPWHeadButton* parentAvatar() const { return m_parentAvatar; }
    Label* childName() const { return m_childName; }
    Label* className() const { return m_className; }
    Label* parentName() const { return m_parentName; }
    Label* relationship() const { return m_relationship; }
    Label* teacherRating() const { return m_parts.teacherRating; }
    Label* foodRating() const { return m_parts.foodRating; }
    Label* busRating() const { return m_parts.busRating; }
    Label* review() const { return m_review; }
    Label* reviewDate() const { return m_reviewDate; }
    Label* reply() const { return m_parts.reply; }
    Label* replyDate() const { return m_parts.replyDate; }

    // The review's texts; the relation as the list names it, dates in the list's pattern.
    void configure(const SPWReview& review, const QString& relationship,
                   const QString& datePattern);
    void prepareForReuse() override;

    // The row's height for the review at this width, with the reply or with the reply button.
    static qreal heightFor(const SPWReview& review, bool withReply, qreal width);

protected:
    SPWDirectorReviewTableCell(bool withReply, const QString& reuseIdentifier, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Where the no-reply cell puts its button (below the date, on the right).
    QRectF footerArea() const { return m_footer; }
    virtual void layoutFooter() {}

private:
    static qreal layout(qreal width, const QString& review, const QString& reply, bool withReply,
                        SPWDirectorReviewTableCell* cell);
    void relayout();

    bool m_withReply;
    SPWHeadButton* m_childAvatar = nullptr;
    SPWHeadButton* m_parentAvatar = nullptr;
    Label* m_childName = nullptr;
    Label* m_className = nullptr;
    Label* m_parentName = nullptr;
    Label* m_relationship = nullptr;
    Label* m_review = nullptr;
    Label* m_reviewDate = nullptr;
    SPWReviewCellParts m_parts;
    QRectF m_card;
    QRectF m_replyBox;
    QRectF m_footer;
};

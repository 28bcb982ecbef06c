#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <optional>

class Label;
class QColor;
class QPainter;
class QWidget;
class SPWReview;

// What every monthly-review row shows alike, whoever reads it: the white card, the three ratings
// on one line, and the director's reply with its date on a tinted box. A cell owns one and lays
// out the rest of itself around it; the static measures serve the row-height sums too.
class SPWReviewCellParts {
public:
    // The labels of the rows: a font of this size from the form pages, one line unless told.
    static Label* makeLabel(QWidget* parent, const char* name, int size, const QColor& color,
                            int lines = 1);
    // The height the review's 14-pixel text wraps to at this width (0 for no text).
    static qreal textHeight(const QString& text, qreal width);
    // The date in the list's pattern, or nothing without one.
    static QString dateText(const std::optional<QDateTime>& date, const QString& pattern);
    // The reply as sent, or nothing without a reply.
    static QString replyText(const SPWReview& review);

    // The rating labels; created in the cell's own order, so each has its call.
    void addRatings(QWidget* cell);
    // The reply labels, hidden on a row that shows no reply.
    void addReply(QWidget* cell, bool withReply);

    void setRatings(const SPWReview& review);
    // The reply and its date in the list's pattern; left as they are for a review without one.
    void setReply(const SPWReview& review, const QString& datePattern);
    void clear();

    void layoutRatings(qreal left, qreal top, qreal width) const;
    // The reply's box with its top-left corner here; places the labels in it when given parts.
    static QRectF layoutReply(qreal left, qreal top, qreal width, const QString& reply,
                              const SPWReviewCellParts* parts);

    static void paintCard(QPainter& painter, const QRectF& card);
    static void paintReplyBox(QPainter& painter, const QRectF& box);

    Label* teacherRating = nullptr;
    Label* foodRating = nullptr;
    Label* busRating = nullptr;
    Label* reply = nullptr;
    Label* replyDate = nullptr;
};

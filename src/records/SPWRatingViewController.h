#pragma once

#include "platform/ui/TableViewController.h"

#include <QPointer>
#include <optional>

class Label;
class SPWBlueButton;
class SPWStarRatingView;
class TableViewCell;
class TextView;

// The parent's monthly rating of the teacher, the meals and the school bus, with a suggestion,
// for the current child. The month rated is the one before the current month; the server files
// the review under its own month rule and takes one a month, on its first five days.
class SPWRatingViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWRatingViewController(QObject* parent = nullptr);
    ~SPWRatingViewController() override;

    // 3 (or 2): the child no longer belongs to a class, and the form refuses to send.
    qint64 childStatus() const { return m_childStatus; }
    void setChildStatus(qint64 childStatus) { m_childStatus = childStatus; }

    // The number (1 to 12) of the calendar month before today's: 12 in January.
    static int GetLastMonth();
    // The first check the form fails, in the order the user reads them, as its toast; nothing
    // when the review may go. A rating below one whole star is no rating.
    static std::optional<QString> check(qint64 childStatus, int teacherRating, int mealRating,
                                        int schoolBusRating, const QString& suggestion);

    Label* monthLabel() const { return m_monthLabel; }
    SPWStarRatingView* teacherRatingView() const { return m_teacherRatingView; }
    SPWStarRatingView* foodRatingView() const { return m_foodRatingView; }
    SPWStarRatingView* busRatingView() const { return m_busRatingView; }
    TextView* ratingContentView() const { return m_ratingContentView; }
    SPWBlueButton* commitButton() const { return m_commitButton; }
    // Covers the screen above the keyboard while it shows; a tap on it closes the keyboard.
    QWidget* clearView() const { return m_clearView; }

    void commitAction();
    void postReview();
    void HiddenClearView();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void keyboardWasShown(const QRectF& frame);
    void keyboardWasHidden();
    TableViewCell* ratingRow(const QString& title, SPWStarRatingView*& control);

    qint64 m_childStatus = 0;
    QList<TableViewCell*> m_rows;
    Label* m_monthLabel = nullptr;
    SPWStarRatingView* m_teacherRatingView = nullptr;
    SPWStarRatingView* m_foodRatingView = nullptr;
    SPWStarRatingView* m_busRatingView = nullptr;
    TextView* m_ratingContentView = nullptr;
    SPWBlueButton* m_commitButton = nullptr;
    QPointer<QWidget> m_clearView;
};

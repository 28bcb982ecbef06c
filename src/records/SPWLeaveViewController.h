#pragma once

#include "platform/ui/TableViewController.h"
#include "records/SPWLeaveFormState.h"

#include <QList>
#include <QPointer>
#include <memory>

class Button;
class Label;
class SPWBlueButton;
class TableViewCell;
class TextView;

// The parent's leave request for the current child: today or tomorrow (or custom days), the
// whole day or half of it, sick or personal leave, for sick leave whether the child has a fever,
// and a reason. One request; on success an alert confirms and the form closes.
//
// Each choice group shows its chosen button disabled; the form's own decisions live in
// SPWLeaveFormState, which the buttons only draw.
class SPWLeaveViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWLeaveViewController(QObject* parent = nullptr);
    ~SPWLeaveViewController() override;

    // Set by the opener: 3 (or 2) means the child no longer belongs to a class.
    qint64 childStatus() const { return m_childStatus; }
    void setChildStatus(qint64 childStatus) { m_childStatus = childStatus; }

    const SPWLeaveFormState& state() const { return *m_state; }
    QDateTime startDate() const { return m_state->startDate(); }
    QDateTime endDate() const { return m_state->endDate(); }
    bool isCustomDate() const { return m_state->isCustomDate(); }

    Button* todayButton() const { return m_todayButton; }
    Button* tomorrowButton() const { return m_tomorrowButton; }
    Button* startDateButton() const { return m_startDateButton; }
    Button* endDateButton() const { return m_endDateButton; }
    Button* totalDayButton() const { return m_totalDayButton; }
    Button* halfDayButton() const { return m_halfDayButton; }
    Button* pmHalfDayButton() const { return m_pmHalfDayButton; }
    Button* sickLeaveButton() const { return m_sickLeaveButton; }
    Button* errandLeaveButton() const { return m_errandLeaveButton; }
    Button* isFeverButton() const { return m_isFeverButton; }
    Button* isnotFeverButton() const { return m_isnotFeverButton; }
    Label* isFeverLabel() const { return m_isFeverLabel; }
    TextView* memoTextView() const { return m_memoTextView; }
    SPWBlueButton* commitButton() const { return m_commitButton; }
    int pmLeftMargin() const { return m_state->pmLeftMargin(); }

    void selectDayAction(Button* sender);
    void dayTypeSecltionAction(Button* sender);
    void leaveTypeAction(Button* sender);
    void feverAction(Button* sender);
    void selectDateAction(Button* sender);
    void commitAction();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    enum Row { DayRow, CustomRow, PartRow, KindRow, FeverRow, MemoRow, CommitRow, RowCount };

    void configView();
    void buildRows();
    TableViewCell* captionedRow(const QString& caption);
    Button* choiceButton(QWidget* row, const QString& title, const QString& name);
    Button* feverChoice(QWidget* row, const QString& title, const QString& name);
    // Draws the state: enabled states, colours, the hidden morning and fever row.
    void refresh();
    void pickedDay(bool start, const QDate& day);
    void endEditing();
    void askLeave();
    void ShowLeaveSucceed();

    qint64 m_childStatus = 0;
    std::unique_ptr<SPWLeaveFormState> m_state;
    // The table parents only the rows it has shown; the rest are freed with the form.
    QList<QPointer<TableViewCell>> m_rows;
    Button* m_todayButton = nullptr;
    Button* m_tomorrowButton = nullptr;
    Button* m_startDateButton = nullptr;
    Button* m_endDateButton = nullptr;
    Button* m_totalDayButton = nullptr;
    Button* m_halfDayButton = nullptr;
    Button* m_pmHalfDayButton = nullptr;
    Button* m_sickLeaveButton = nullptr;
    Button* m_errandLeaveButton = nullptr;
    Button* m_isFeverButton = nullptr;
    Button* m_isnotFeverButton = nullptr;
    Label* m_isFeverLabel = nullptr;
    TextView* m_memoTextView = nullptr;
    SPWBlueButton* m_commitButton = nullptr;
};

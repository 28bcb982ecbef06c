#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class Label;
class SPWBlueButton;
class SPWHeadButton;
class SPWLeaveInfo;

// One leave request in full: the child, the parent who asked, the day, length and kind of the
// leave with the fever mark, the reason, when it was sent and whether a teacher has read it. A
// teacher who has not read it yet acknowledges it here with the know button; nobody else gets
// that button. Empty until the leave has arrived.
class SPWLeaveDetailViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWLeaveDetailViewController(QObject* parent = nullptr);

    OptionalString leaveId() const { return m_leaveId; }
    void setLeaveId(const OptionalString& leaveId) { m_leaveId = leaveId; }
    // The detail of one leave, made from its storyboard and pushed on the navigation of `from`.
    static void pushDetail(ViewController& from, const OptionalString& leaveId);

    std::shared_ptr<SPWLeaveInfo> leaveInfo() const { return m_leaveInfo; }
    qreal memoHeight() const { return m_memoHeight; }

    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* parentLabel() const { return m_parentLabel; }
    Label* timeLabel() const { return m_timeLabel; }
    Label* leaveTimeLabel() const { return m_leaveTimeLabel; }
    Label* reasonLabel() const { return m_reasonLabel; }
    Label* memoLabel() const { return m_memoLabel; }
    SPWHeadButton* parentHeadIcon() const { return m_parentHeadIcon; }
    Label* parentNamelLabel() const { return m_parentNamelLabel; }
    Label* parentCreateTimeLabel() const { return m_parentCreateTimeLabel; }
    Label* teacherNameLabel() const { return m_teacherNameLabel; }
    Label* teacherReadTimeLabel() const { return m_teacherReadTimeLabel; }
    SPWBlueButton* knowButton() const { return m_knowButton; }
    QWidget* teacheStatusView() const { return m_teacheStatusView; }

    void getLeaveInfo();
    void updateView();
    // The know button: marks the leave read by this teacher.
    void knowAction();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    TableViewCell* makeRow(int index);

    OptionalString m_leaveId;
    std::shared_ptr<SPWLeaveInfo> m_leaveInfo;
    qreal m_memoHeight = 0;
    bool m_acknowledging = false;
    QList<QPointer<TableViewCell>> m_rows;

    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_parentLabel = nullptr;
    Label* m_timeLabel = nullptr;
    Label* m_leaveTimeLabel = nullptr;
    Label* m_reasonLabel = nullptr;
    Label* m_memoLabel = nullptr;
    SPWHeadButton* m_parentHeadIcon = nullptr;
    Label* m_parentNamelLabel = nullptr;
    Label* m_parentCreateTimeLabel = nullptr;
    Label* m_teacherNameLabel = nullptr;
    Label* m_teacherReadTimeLabel = nullptr;
    SPWBlueButton* m_knowButton = nullptr;
    QWidget* m_teacheStatusView = nullptr;
};

STORYBOARD_ROW(SPWLeaveDetailViewController);

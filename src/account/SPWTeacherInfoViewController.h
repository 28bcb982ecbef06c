#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"

#include <QJsonObject>
#include <QList>

class BarButtonItem;
class Label;
class SPWBlueButton;
class SPWHeadButton;

// One teacher: avatar, name, phone, class, job and the counts of life and growth records the
// teacher wrote. A director also decides here on a teacher who joined with a code (approve or
// reject) and removes an approved teacher from the school; nobody else gets those controls,
// and the server checks the director's right again.
class SPWTeacherInfoViewController : public TableViewController {
    Q_OBJECT
public:
    enum Row { HeadRow, PhoneRow, ClassRow, JobRow, CountRow, RowCount };
    enum State { Approve = 1, Reject = 2, Remove = 3 };

    explicit SPWTeacherInfoViewController(QObject* parent = nullptr);

    OptionalString teacherId() const { return m_teacherId; }
    void setTeacherId(const OptionalString& teacherId) { m_teacherId = teacherId; }

    // Set by the director's class page: the teacher awaits approval.
    bool propIsAudio() const { return m_propIsAudio; }
    void setPropIsAudio(bool propIsAudio) { m_propIsAudio = propIsAudio; }

    // Nothing until the teacher's record arrived.
    QJsonObject teacherInfo() const { return m_teacherInfo; }
    // The teacher is approved.
    bool isAudit() const { return m_isAudit; }

    SPWHeadButton* headImage() const { return m_headImage; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* phoneLabel() const { return m_phoneLabel; }
    Label* classLabel() const { return m_classLabel; }
    Label* jobTitleLabel() const { return m_jobTitleLabel; }
    Label* lifeRecordCountLabel() const { return m_lifeRecordCountLabel; }
    Label* growRecordCountLabel() const { return m_growRecordCountLabel; }
    SPWBlueButton* auditButton() const { return m_auditButton; }
    // The removal item, a director's only.
    BarButtonItem* deleteBtn() const { return m_deleteBtn; }

    // The approval sheet for a waiting teacher, the removal sheet for an approved one.
    void auditAction();
    void updateTeacherState(qint64 state);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    static bool viewerIsDirector();
    void configView();
    void getTeacherInfo();
    void updateView();
    // The controls a director has for the teacher's state; none for anybody else.
    void showDirectorControls();

    OptionalString m_teacherId;
    bool m_propIsAudio = false;
    QJsonObject m_teacherInfo;
    bool m_isAudit = false;
    QList<TableViewCell*> m_cells;
    // A child of the screen, so that taking it off the bar keeps it.
    BarButtonItem* m_deleteBtn = nullptr;
    // Owned by the view, made when it loads.
    SPWHeadButton* m_headImage = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_phoneLabel = nullptr;
    Label* m_classLabel = nullptr;
    Label* m_jobTitleLabel = nullptr;
    Label* m_lifeRecordCountLabel = nullptr;
    Label* m_growRecordCountLabel = nullptr;
    SPWBlueButton* m_auditButton = nullptr;
};

STORYBOARD_ROW(SPWTeacherInfoViewController);

#pragma once

#include "account/SPWCenterPage.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/TableViewController.h"

#include <QList>

class SPWUserInfo;

// The teacher's centre: the teacher's avatar and name with the line of school, class and job (and
// "审核中" while the director has not approved the teacher yet), or the button that joins a
// school; then the class's entries (inviting parents, the school bus, the timetable) and the
// settings. The class entries refuse with a fixed text instead of hiding.
class SPWTeacherCenterViewController : public TableViewController {
    Q_OBJECT
public:
    enum Section { ProfileSection, ClassSection, SettingsSection, SectionCount };
    enum ClassRow { InviteRow, BusRow, TimetableRow, ClassRowCount };

    explicit SPWTeacherCenterViewController(QObject* parent = nullptr);

    bool propClassIsGraduation() const { return m_propClassIsGraduation; }
    void setPropClassIsGraduation(bool propClassIsGraduation) {
        m_propClassIsGraduation = propClassIsGraduation;
    }

    SPWHeadButton* headIcon() const { return m_profile.headIcon; }
    Label* nameLabel() const { return m_profile.nameLabel; }
    Label* schoolNameLabel() const { return m_profile.schoolNameLabel; }
    Button* bindSchoolButton() const { return m_profile.actionButton; }
    // The "审核中" badge, once the header has shown a teacher who awaits approval.
    Label* auditBadge() const { return m_auditBadge; }
    Button* editButton() const { return m_topBar.edit; }
    Button* backButton() const { return m_topBar.back; }

    // What a class entry answers instead of opening, for a teacher who is not yet graduated:
    // nothing when it opens.
    static std::optional<QString> refusal(int row, const SPWUserInfo& user);

    void Back();
    void Edit();
    void bindSchollAction();

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void updatevView();
    void open(int row);

    bool m_propClassIsGraduation = false;
    SPWCenterPage::TopBar m_topBar;
    SPWCenterPage::Profile m_profile;
    QList<TableViewCell*> m_classCells;
    TableViewCell* m_settingsCell = nullptr;
    Label* m_auditBadge = nullptr;
};

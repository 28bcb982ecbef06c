#pragma once

#include "account/SPWCenterViewController.h"

#include <optional>

class SPWUserInfo;

// The teacher's centre: the teacher's avatar and name with the line of school, class and job (and
// "审核中" while the director has not approved the teacher yet), or the button that joins a
// school; then the class's entries (inviting parents, the school bus, the timetable) and the
// settings. The class entries refuse with a fixed text instead of hiding.
class SPWTeacherCenterViewController : public SPWCenterViewController {
    Q_OBJECT
public:
    enum Section { ProfileSection, ClassSection, SettingsSection };
    enum ClassRow { InviteRow, BusRow, TimetableRow };

    explicit SPWTeacherCenterViewController(QObject* parent = nullptr);

    bool propClassIsGraduation() const { return m_propClassIsGraduation; }
    void setPropClassIsGraduation(bool propClassIsGraduation) {
        m_propClassIsGraduation = propClassIsGraduation;
    }

    Button* bindSchoolButton() const { return profileButton(); }
    // The "审核中" badge, once the header has shown a teacher who awaits approval.
    Label* auditBadge() const { return m_auditBadge; }

    // What a class entry answers instead of opening, for a class that has not graduated;
    // nothing when it opens.
    static std::optional<QString> refusal(int row, const SPWUserInfo& user);

    void Edit() override;
    void bindSchollAction();

    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void updatevView();
    void open(int row);

    bool m_propClassIsGraduation = false;
    Label* m_auditBadge = nullptr;
};

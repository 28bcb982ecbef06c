#pragma once

#include "account/SPWCenterViewController.h"

#include <QJsonObject>

class SPWUserInfo;

// The parent's centre: the parent's avatar and name with a line naming the current child and
// the parent's relation to it, then the children list, the family (with a red dot while a
// family event is unseen), the school's contacts and introduction, and the settings. The
// child's entries refuse with a fixed text instead of hiding.
class SPWParentCenterViewController : public SPWCenterViewController {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    enum Section { ProfileSection, ChildSection, SettingsSection };
    enum ChildRow { ChildrenRow, FamilyRow, ContactsRow, IntroRow };

    explicit SPWParentCenterViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

    bool childAuditState() const { return m_childAuditState; }
    void setChildAuditState(bool childAuditState) { m_childAuditState = childAuditState; }

    bool haveRedDot() const { return m_haveRedDot; }
    void setHaveRedDot(bool haveRedDot) { m_haveRedDot = haveRedDot; }

    // Gone for the life of the screen once the family list was opened from here.
    QWidget* redCircle() const { return m_redCircle; }

    // What a child entry (family and below) answers instead of opening; nothing when it opens.
    static std::optional<QString> refusal(int row, const QJsonObject& childInfo,
                                          bool childAuditState, const SPWUserInfo& user);
    // Whether the user may change the children: the child's first parent, a father or a mother.
    bool isCanDoOperate() const;

    void Edit() override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void updatevView();

    QJsonObject m_childInfo;
    bool m_childAuditState = false;
    bool m_haveRedDot = false;
    QWidget* m_redCircle = nullptr;
};

#pragma once

#include "platform/services/ShareKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"
#include "widgets/SPWShareView.h"
#include "widgets/SPWShareViewDelegate.h"

#include <QList>
#include <QPointer>

// The logged-in user's settings: re-linking a teacher's school, recommending the app, binding
// another phone number, the push settings of the user's identity, the image-cache sweep,
// feedback, about, and signing out. One fixed row each, decided by the row's index; the rows a
// user cannot use are 0 high and never shown.
class SPWSettingsViewController : public TableViewController,
                                  public SPWShareViewDelegate,
                                  public ShareKit::InterfaceDelegate {
    Q_OBJECT
public:
    enum Row {
        RelinkSchoolRow,
        ShareRow,
        BindingTelRow,
        PushRow,
        ClearCacheRow,
        FeedbackRow,
        AboutRow,
        RowCount
    };
    static constexpr qreal RowHeight = 45;

    explicit SPWSettingsViewController(QObject* parent = nullptr);
    ~SPWSettingsViewController() override;

    Button* logoutButton() const { return m_logoutButton; }
    // The share panel, once the share row was touched.
    SPWShareView* shareView() const { return m_pShareV; }

    // Signs out: the saved phone number and password, the upload token and the session go, and
    // the login screen becomes the window's root.
    void logoutAction();
    // Offered, not used by the screen: the toast "提交成功".
    void CommitSucceed();

    // SPWShareViewDelegate
    void ShareToWeiXinFriend() override;
    void ShareToWeiXinCircleFriend() override;
    void ShareToWeiBo() override;

    // ShareKit::InterfaceDelegate: a choice in the kit's icon sheet shares at once.
    bool isDirectShareInIconActionSheet() const override { return true; }

    // The table.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // The logged-in user's identity code as a number (0 when nobody or nothing readable).
    static qint64 identity();
    void showShareView();
    void openPushSettings();

    QList<QPointer<TableViewCell>> m_cells;
    QPointer<Button> m_logoutButton;
    QPointer<SPWShareView> m_pShareV;
};

STORYBOARD_ROW(SPWSettingsViewController);

#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewController.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>

// The push settings shared by the three identities: whether the phone lets the app show
// notifications at all, and one switch per kind of push the server sends, each flip sent at
// once. A subclass names its kinds (pushKinds()) and puts the server's settings into its
// switches (updateView()).
class SPWPushViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWPushViewController(QObject* parent = nullptr);

    // The last successful reply: one object per push type, "type" and "isOpen".
    QJsonArray pushConfig() const { return m_pushConfig; }
    Label* pushSwitchLabel() const { return m_pushSwitchLabel; }
    // Every switch of the screen, in the order of its rows.
    QList<Switch*> switches() const;

    void getPushConfig();
    void switchAction(Switch* sender);
    // Puts the values of pushConfig() into the switches; nothing in the base class.
    virtual void updateView() {}

    // The table: the phone's permission, then the switches.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    // One kind of push: its row's title and the switch it fills in (the switch carries the
    // push type as its tag).
    struct PushKind {
        QString title;
        int type;
        QPointer<Switch>* outlet;
    };
    virtual QList<PushKind> pushKinds() = 0;
    // Sets each of `switches` whose push type the reply lists, without animation; a switch
    // whose type is missing keeps its position.
    void updateSwitches(const QList<Switch*>& switches);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void readNotificationPermission();

    QJsonArray m_pushConfig;
    QPointer<Label> m_pushSwitchLabel;
    QList<QPointer<TableViewCell>> m_permissionCells;
    QList<QPointer<TableViewCell>> m_switchCells;
    QList<QPointer<QWidget>> m_headers;
};

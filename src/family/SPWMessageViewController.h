#pragma once

#include "common/SPWPaging.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <optional>

class Button;
class RefreshControl;
class SPWBroadcastCoverView;
class TableView;

// The school's broadcasts, newest first, twenty a page, for every identity: opened from the
// homes' broadcast buttons and by the pushes of new broadcasts. Each appearance and each pull
// starts again from the first page; scrolling to the last row asks for the next one. Every page
// that arrives marks the user's broadcasts read on the server. A row opens the message in full
// over the whole window. Directors and teachers post from here; a graduated class's teacher is
// told the class has graduated instead.
//
// Pages are stamped (SPWPaging): one request is on its way at a time, and a reply that belongs
// to an earlier start (an appearance followed by a pull) is dropped, so no page shows twice.
class SPWMessageViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    explicit SPWMessageViewController(QObject* parent = nullptr);
    ~SPWMessageViewController() override;

    bool propClassIsGraduation() const { return m_propClassIsGraduation; }
    // Set by the teacher's home: the teacher's class has graduated.
    void setPropClassIsGraduation(bool propClassIsGraduation) {
        m_propClassIsGraduation = propClassIsGraduation;
    }

    TableView* tableView() const;
    Button* postButton() const;
    // Made when the list first appears; it lives in the window until the list goes.
    SPWBroadcastCoverView* coverView() const;
    // Nothing until the first page has come.
    const std::optional<QList<QJsonObject>>& messageList() const { return m_messageList; }
    // The next page to ask for; SPWPaging::NoMorePages after the last one.
    qint64 page() const { return m_paging.page(); }

    // The pull: back to the first page.
    void Refresh();
    // Asks for the next page, unless one is on its way or none is left.
    void getMessagelist();
    void setMessageRead();
    // The post button.
    void PostMessage();

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    QWidget* createView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void endRefreshing();
    void layoutPage();

    bool m_propClassIsGraduation = false;
    QPointer<TableView> m_tableView;
    QPointer<Button> m_postButton;
    QPointer<RefreshControl> m_refreshControl;
    QPointer<SPWBroadcastCoverView> m_pCoverView;
    std::optional<QList<QJsonObject>> m_messageList;
    SPWPaging m_paging;
};

STORYBOARD_ROW(SPWMessageViewController);

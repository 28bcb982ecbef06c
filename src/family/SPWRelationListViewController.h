#pragma once

#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"

#include <QJsonArray>
#include <QJsonObject>

// The family of the logged-in parent's current child: the first parent, then the relatives with
// their approval state. Only the first parent sees the invite button and the "审核" buttons of
// relatives who wait; the family is fetched again each time the list shows.
class SPWRelationListViewController : public TableViewController {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    // How one row looks, from its place and its record.
    struct RowLook {
        bool topSeperator = false;
        bool middleSeperator = false;
        bool bottonSeperator = false;
        bool auditButton = false;
        QString auditTitle;
        bool operator==(const RowLook&) const = default;
    };

    explicit SPWRelationListViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

    const QJsonObject& firstRelation() const { return m_firstRelation; }
    const QJsonArray& relationList() const { return m_relationList; }
    // Only once an answer said so: unknown, or a failed fetch, is not the first parent.
    bool isFirstRelation() const { return m_isFirstRelation; }

    // Section 0 is the first parent's row, section 1 the relatives'.
    static RowLook rowLook(int section, int row, int relativeCount, bool viewerIsFirstRelation,
                           bool approved);

    void getFamilyMembers();
    void inviteRelationAction();
    // The record a row shows.
    QJsonObject recordAt(const IndexPath& indexPath) const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setFirstRelation(bool isFirst);

    QJsonObject m_childInfo;
    QJsonObject m_firstRelation;
    QJsonArray m_relationList;
    bool m_loaded = false;
    bool m_isFirstRelation = false;
    IndexPath m_currentIndexPath;
};

STORYBOARD_ROW(SPWRelationListViewController);

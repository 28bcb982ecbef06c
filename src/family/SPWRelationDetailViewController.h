#pragma once

#include "platform/ui/TableViewController.h"

#include <QJsonObject>

class SPWBlueButton;
class SPWHeadButton;
class TextField;

// One family member: avatar, name, address and phone, and for the first parent the button that
// approves or rejects a waiting relative ("审核") or removes an approved one ("删除"). The first
// parent's own record never offers it.
class SPWRelationDetailViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWRelationDetailViewController(QObject* parent = nullptr);

    QJsonObject relationInfo() const { return m_relationInfo; }
    void setRelationInfo(const QJsonObject& relationInfo) { m_relationInfo = relationInfo; }

    bool isFirstRelation() const { return m_isFirstRelation; }
    void setIsFirstRelation(bool isFirstRelation) { m_isFirstRelation = isFirstRelation; }

    SPWHeadButton* headIcon() const { return m_headIcon; }
    TextField* nameTextField() const { return m_nameTextField; }
    TextField* addressTextField() const { return m_addressTextField; }
    TextField* phoneTextField() const { return m_phoneTextField; }
    SPWBlueButton* auditButton() const { return m_auditButton; }

    // The audit button's title for a record, or nothing when the viewer gets no button.
    static std::optional<QString> auditTitle(const QJsonObject& record, bool viewerIsFirstRelation,
                                             const QString& viewerUid);

    void auditButtonAction();
    // 1 approves; 0 rejects a waiting relative or removes an approved one.
    void updateRelationState(qint64 state);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void configView();
    bool isApproved() const;

    QJsonObject m_relationInfo;
    bool m_isFirstRelation = false;
    QList<TableViewCell*> m_rows;
    SPWHeadButton* m_headIcon = nullptr;
    TextField* m_nameTextField = nullptr;
    TextField* m_addressTextField = nullptr;
    TextField* m_phoneTextField = nullptr;
    SPWBlueButton* m_auditButton = nullptr;
};

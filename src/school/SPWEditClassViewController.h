#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "school/SPWEditClassCell.h"
#include "school/SPWEditClassCellDelegate.h"
#include "school/SPWEditClassModel.h"
#include "widgets/SPWBlueButton.h"

#include <QPointer>

// Class management: the director adds classes in a batch, renames them or changes their year,
// deletes and graduates them. Mode 0 adds (and is a step of the director's onboarding, right
// after the school was created, when the login navigation is the root or propChangeIdentify is
// set: a saved batch then leads to the invitation code), mode 1 lists, mode 2 edits. What it
// shows and sends is decided by SPWEditClassModel; the screen draws it and talks to the server.
class SPWEditClassViewController : public TableViewController, public SPWEditClassCellDelegate {
    Q_OBJECT
public:
    explicit SPWEditClassViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    unsigned editMode() const { return m_model.editMode(); }
    // Titles the right bar button ("编辑" in mode 1, "完成" in mode 2) and reloads the table.
    void setEditMode(unsigned editMode);

    SPWEditClassModel& model() { return m_model; }
    BarButtonItem* rightBarButtonItem() const { return m_rightBarButtonItem; }
    SPWBlueButton* finishButton() const { return m_finishButton; }
    SPWEditClassCell* editingCell() const { return m_editingCell; }
    QWidget* clearView() const { return m_clearView; }
    // The cell showing a class, when its row is in view.
    SPWEditClassCell* cellForClass(const SPWEditClassModel::ClassPtr& info);

    void rightBarButtonAction();
    // Finishing; false when the batch was refused here and nothing was sent.
    bool addClasses();
    void HiddenKeyBoard();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    // SPWEditClassCellDelegate
    void ClassNameChangeFromCell(SPWEditClassCell* cell) override;

    // The table, as the model lays it out.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // The onboarding chain: the login navigation is the root, or the opener switched identity.
    bool isFirstRun() const;
    void reload();
    // `message` (a refusal the fetch follows) is shown once the list's reply is in.
    void getClassList(const QString& message = QString());
    void deleteClass(const SPWEditClassModel::ClassPtr& info);
    void graduateClass(const SPWEditClassModel::ClassPtr& info);
    // Sends a delete or a graduation of an existing class and removes its row once done.
    void sendClassChange(const SPWEditClassModel::ClassPtr& info, bool graduate);
    void configure(SPWEditClassCell* cell, const SPWEditClassModel::Row& row);

    SPWEditClassModel m_model;
    bool m_propChangeIdentify = false;
    QPointer<BarButtonItem> m_rightBarButtonItem;
    QPointer<SPWBlueButton> m_finishButton;
    QPointer<TableViewCell> m_finishCell;
    QPointer<SPWEditClassCell> m_editingCell;
    QPointer<QWidget> m_clearView;
    // A reload is handing a name being typed over to the model.
    bool m_handingOver = false;
    // Only the reply to the latest list request is shown.
    quint64 m_listRequest = 0;
    // What the next list reply shows once its progress is gone.
    QString m_listToast;
};

STORYBOARD_ROW(SPWEditClassViewController);

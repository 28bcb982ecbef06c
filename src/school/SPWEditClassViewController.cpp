/*
 * Runs the class management screen over an SPWEditClassModel. The table callbacks read rows
 * straight from the model, and configure gives each cell blocks that feed its row events back into
 * the model. reload hands over any name still being typed and then redraws. The right bar button
 * skips onboarding, starts editing or finishes it. The finish cell and the finishing path both go
 * through addClasses, which asks the model to finish and sends the batch. The server calls are the
 * class list fetch, kept in order by a counter, the batch create, and delete or graduate of a
 * single class. Each reply refreshes the model and the table.
 */
#include "school/SPWEditClassViewController.h"

#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLoginViewController.h"
#include "common/AppDelegateCalls.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWCreateClassHandler.h"
#include "models/handlers/SPWEditClassHandler.h"
#include "models/handlers/SPWGetClassListHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWEditClassCell.h"
#include "widgets/BackBarButton.h"
#include "widgets/Block.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWKeyboardCover.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

#include <QLabel>
#include <QStringList>
#include <utility>

namespace {
constexpr QColor CardBorder{181, 228, 238};
constexpr QLatin1StringView AddClassCellIdentifier{"SPWAddClassCell"};
const char* const ConnectedProperty = "spw_editClassConnected";

// The last row while no new class is open: a dashed card that opens one.
TableViewCell* makeAddClassCell() {
    // A plain cell with no class behind it. The card ignores mouse events, so a tap reaches the
    // cell and didSelectRow.
    auto* cell = new TableViewCell(TableViewCell::Style::Default, AddClassCellIdentifier);
    cell->setObjectName(QStringLiteral("addClassCell"));
    const int width = int(ScreenMetrics::size().width());
    auto* card = new QWidget(cell);
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The card is sized once, from the screen width: 24 narrower than the screen and 44 high,
    // AddRowHeight less 12.
    card->setGeometry(12, 6, width - 24, int(SPWEditClassModel::AddRowHeight) - 12);
    ViewGeometry::setBackgroundColor(card, Qt::white);
    ViewGeometry::setCornerRadius(card, 10);
    ViewGeometry::setBorder(card, 1, CardBorder);
    auto* icon = new QLabel(card);
    icon->setPixmap(ImageLibrary::pixmap(QStringLiteral("class-add"), QSizeF(20, 20)));
    auto* title = new Label(QStringLiteral("添加班级"), card);
    title->setFont(SPWFormPage::font(16, true));
    title->setTextColor(SPWBlueButton::mainColor());
    title->adjustSize();
    // The icon (20), a gap (8) and the title are centred as one block. A title 100 wide on a
    // 351-wide card gives content 128, left (351 − 128) / 2 = 111, and the title starting at 139.
    const int contentWidth = 20 + 8 + title->width();
    const int left = (card->width() - contentWidth) / 2;
    icon->setGeometry(left, (card->height() - 20) / 2, 20, 20);
    title->setGeometry(left + 28, 0, title->width(), card->height());
    return cell;
}
} // namespace

SPWEditClassViewController::SPWEditClassViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("添加班级"));
    QPointer<SPWEditClassViewController> self(this);
    // The block holds only a QPointer, so a press after the controller is gone does nothing. The
    // title changes later with the mode.
    m_rightBarButtonItem = BarButtonItem::withTitle(QStringLiteral("编辑"), [self] {
        if (self)
            self->rightBarButtonAction();
    });
    navigationItem()->setRightBarButtonItem(m_rightBarButtonItem);
}

bool SPWEditClassViewController::isFirstRun() const {
    AppDelegateCalls* app = AppDelegateCalls::shared();
    // A first run is either the app's root being the login screen or m_propChangeIdentify being
    // set.
    return (app && app->isRootViewControllerIsLogin()) || m_propChangeIdentify;
}

void SPWEditClassViewController::setEditMode(unsigned editMode) {
    m_model.setEditMode(editMode);
    const QString title = m_model.rightButtonTitle();
    // An empty title (Adding) keeps whatever the button shows, such as the skip title set in
    // viewDidLoad.
    if (!title.isEmpty() && m_rightBarButtonItem)
        m_rightBarButtonItem->setTitle(title);
    // Before the view loads there is no table; the fetch in viewDidLoad does the first reload.
    if (isViewLoaded())
        reload();
}

void SPWEditClassViewController::viewDidLoad() {
    if (m_model.editMode() != SPWEditClassModel::Adding)
        setTitle(QStringLiteral("管理班级"));
    // In a first run the right button becomes the skip button and a way back to the main view is
    // shown. Outside a first run, Adding has no right button at all.
    if (isFirstRun()) {
        m_rightBarButtonItem->setTitle(QStringLiteral("跳过"));
        showBackToMainViewButton(this);
    } else if (m_model.editMode() == SPWEditClassModel::Adding) {
        navigationItem()->setRightBarButtonItem(nullptr);
    }
    // The screen opens with the new-class row open rather than the add button.
    m_model.setShowAddButton(false);

    TableView* table = tableView();
    table->registerCell(SPWEditClassCell::ReuseIdentifier, [] { return new SPWEditClassCell; });
    table->registerCell(AddClassCellIdentifier, makeAddClassCell);

    // There is a single finish cell, owned by the table's content view and hidden until cellForRow
    // hands it out for the Finish row. It is never dequeued, so the same button returns on every
    // reload.
    m_finishCell =
        new TableViewCell(TableViewCell::Style::Default, QString(), table->contentView());
    m_finishCell->hide();
    m_finishButton = new SPWBlueButton(m_finishCell);
    m_finishButton->setObjectName(QStringLiteral("finishButton"));
    m_finishButton->setTitle(QStringLiteral("完  成"));
    m_finishButton->setGeometry(8, 100, int(ScreenMetrics::size().width()) - 20, 40);
    // Editing ends first, so a name still in a field reaches the model through the delegate before
    // addClasses reads the rows.
    m_finishButton->addTouchUpInside([this] {
        TextField::endEditing(view());
        addClasses();
    });

    QPointer<SPWEditClassViewController> self(this);
    // A tap on the cover calls HiddenKeyBoard; the QPointer makes a late tap do nothing.
    m_clearView = new SPWKeyboardCover(table, view(), [self] {
        if (self)
            self->HiddenKeyBoard();
    });

    getClassList();
}

void SPWEditClassViewController::reload() {
    // The rows are drawn again from the model: a name still being typed is handed over first, as
    // the end of its editing does, so what was typed stays whichever way the director left the
    // field (a tap on "添加班级", on another class's year, a button). Handing it over may reload
    // by itself.
    if (!m_handingOver) {
        // m_handingOver stops reentry. endEditing can reach ClassNameChangeFromCell, whose reload
        // then goes straight to reloadData, and the outer call reloads once more afterwards. If
        // the controller is destroyed during the handover, the QPointer check returns before
        // touching members.
        m_handingOver = true;
        QPointer<SPWEditClassViewController> self(this);
        TextField::endEditing(view());
        if (!self)
            return;
        m_handingOver = false;
    }
    tableView()->reloadData();
}

void SPWEditClassViewController::getClassList(const QString& message) {
    // The three lists are emptied and the table is drawn empty before the request, so no stale
    // rows show while waiting.
    m_model.resetLists();
    reload();
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    const std::optional<QString> schoolId = user ? user->schoolID() : std::nullopt;
    // Without a usable school id there is nothing to fetch; a message is still shown at once.
    if (!SPWEditClassModel::isUsable(schoolId)) {
        if (!message.isEmpty())
            spw_showToastMessage(message, this);
        return;
    }
    // The hide at the list's reply takes every toast with it: the message waits for that reply,
    // and a later request that overtakes this one carries it on.
    if (!message.isEmpty())
        m_listToast = message;
    // Each fetch takes the next number, and a reply carrying an older number is dropped. For
    // example, with fetches 3 and 4 in flight, reply 3 is ignored whenever it arrives, so only the
    // newest fetch writes the list.
    const quint64 request = ++m_listRequest;
    auto handler = std::make_shared<SPWGetClassListHandler>();
    handler->setupGetClassList(schoolId);
    // The progress goes with every reply, also one a later request has overtaken.
    spw_send(this, handler,
             {.success =
                  [this, request](const QVariant& result) {
                      if (request != m_listRequest)
                          return;
                      // The parked message is taken and cleared in one step, so it shows once,
                      // after the reload.
                      const QString message = std::exchange(m_listToast, QString());
                      // When resultAs yields nothing, the list becomes empty.
                      m_model.setClasses(
                          resultAs<QList<SPWEditClassModel::ClassPtr>>(result, std::nullopt)
                              .value_or(QList<SPWEditClassModel::ClassPtr>()));
                      reload();
                      if (!message.isEmpty())
                          spw_showToastMessage(message, this);
                  },
              .failure =
                  [this, request](const Error& error) {
                      if (request != m_listRequest)
                          return;
                      const QString message = std::exchange(m_listToast, QString());
                      // One toast with both lines: a second toast would cover the first, and either
                      // alone leaves the user guessing (why the changes are gone, why the list is
                      // empty).
                      QStringList lines{error.localizedDescription()};
                      // The parked message comes first, with the error on the line below it.
                      if (!message.isEmpty())
                          lines.prepend(message);
                      spw_showToastMessage(lines.join(QLatin1Char('\n')), this);
                  }});
}

int SPWEditClassViewController::numberOfSections(TableView*) {
    return m_model.numberOfSections();
}

int SPWEditClassViewController::numberOfRows(TableView*, int section) {
    return int(m_model.rows(section).size());
}

TableViewCell* SPWEditClassViewController::cellForRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    // value() gives a default Row (kind Class, no class) for an index out of range.
    const SPWEditClassModel::Row row = m_model.rows(indexPath.section).value(indexPath.row);
    switch (row.kind) {
    case SPWEditClassModel::Row::Kind::Finish:
        return m_finishCell;
    case SPWEditClassModel::Row::Kind::AddButton:
        return tableView->dequeueReusableCell(AddClassCellIdentifier);
    case SPWEditClassModel::Row::Kind::Class:
    case SPWEditClassModel::Row::Kind::OpenRow:
        break;
    }
    auto* cell = static_cast<SPWEditClassCell*>(
        tableView->dequeueReusableCell(SPWEditClassCell::ReuseIdentifier));
    configure(cell, row);
    // m_editingCell follows whichever cell shows the open row. When a reused cell takes another
    // row the pointer is cleared, so addClasses and HiddenKeyBoard never read an unrelated row as
    // the open one.
    if (row.kind == SPWEditClassModel::Row::Kind::OpenRow)
        m_editingCell = cell;
    else if (m_editingCell == cell)
        m_editingCell = nullptr;
    return cell;
}

void SPWEditClassViewController::configure(SPWEditClassCell* cell,
                                           const SPWEditClassModel::Row& row) {
    cell->updateCellWithData(row.info);
    cell->setCanEdit(row.editable);
    cell->showDelete(row.showDelete);
    cell->showGraduation(row.showGraduate);
    // The controller is each cell's delegate and hears ClassNameChangeFromCell through it.
    cell->setPropDel(this);
    // Every block asks the cell for its class when it runs: the class, not a row number that
    // may have moved meanwhile.
    QPointer<SPWEditClassViewController> self(this);
    cell->setDeleteCallback([self](SPWEditClassCell* from) {
        if (self)
            self->deleteClass(from->data());
    });
    cell->setGraduateCallback([self](SPWEditClassCell* from) {
        if (self)
            self->graduateClass(from->data());
    });
    cell->setGradeChanged([self](SPWEditClassCell* from) {
        // The model reports true only when the open row has just closed, and only then is the
        // table reloaded.
        if (self && self->m_model.gradeChanged(from->data(), from->selectedYear()))
            self->reload();
    });
    cell->setClassNameChanged([self](SPWEditClassCell* from) {
        if (self && self->m_model.nameConfirmed(from->data(), from->className()))
            self->reload();
    });
    // Cells are reused, so a dynamic property marks the connection as made once per cell. Without
    // it, each configure would add another connection, and each begin of editing would call
    // addTapGesture once per connection.
    if (!cell->property(ConnectedProperty).toBool()) {
        cell->setProperty(ConnectedProperty, true);
        connect(cell->classNameTextField(), &TextField::editingDidBegin, this,
                [this] { addTapGesture(this); });
    }
}

qreal SPWEditClassViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    return m_model.rows(indexPath.section).value(indexPath.row).height;
}

qreal SPWEditClassViewController::heightForHeader(TableView*, int section) {
    // A 6 px gap sits above the first section only.
    return section == 0 ? 6 : 0;
}

void SPWEditClassViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRow(indexPath, false);
    const SPWEditClassModel::Row row = m_model.rows(indexPath.section).value(indexPath.row);
    // Only the add row reacts to selection; class rows work through their fields and buttons.
    if (row.kind != SPWEditClassModel::Row::Kind::AddButton)
        return;
    m_model.tapAddRow();
    reload();
}

SPWEditClassCell*
SPWEditClassViewController::cellForClass(const SPWEditClassModel::ClassPtr& info) {
    const std::optional<IndexPath> path = m_model.indexPathOf(info);
    // The result is null when the class has no row in section 0 or the table returns no
    // SPWEditClassCell at that path.
    return path ? qobject_cast<SPWEditClassCell*>(tableView()->cellForRow(*path)) : nullptr;
}

void SPWEditClassViewController::ClassNameChangeFromCell(SPWEditClassCell* cell) {
    // A cell calls this as its name field stops editing, and the model decides whether the open
    // row completed and the table must reload.
    if (m_model.nameEditEnded(cell->data(), cell->className(), cell->selectedYear()))
        reload();
}

void SPWEditClassViewController::rightBarButtonAction() {
    NavigationController* navigation = navigationController();
    // A login screen at the root of the navigation stack counts as onboarding, just like
    // isFirstRun.
    const bool loginFirst =
        navigation && !navigation->viewControllers().isEmpty() &&
        qobject_cast<SPWLoginViewController*>(navigation->viewControllers().first());
    // "跳过": the onboarding goes straight to the home.
    if (loginFirst || isFirstRun()) {
        if (AppDelegateCalls* app = AppDelegateCalls::shared())
            app->enterMainViewController();
        return;
    }
    if (m_model.editMode() == SPWEditClassModel::List) {
        // startEditing sets mode 2 and shows the add button; setEditMode then sets the done title
        // and reloads.
        m_model.startEditing();
        setEditMode(SPWEditClassModel::Editing);
        return;
    }
    if (m_model.editMode() == SPWEditClassModel::Editing) {
        // A too long name in the open row stops here with an alert, before editing ends, so the
        // field keeps what was typed.
        if (m_model.isOpenRowShown() && m_editingCell &&
            m_model.openRowNameTooLong(m_editingCell->className())) {
            (new AlertView(QStringLiteral("提示"), QStringLiteral("最多输入6个字"),
                           QStringLiteral("确定")))
                ->show();
            return;
        }
        TextField::endEditing(view());
        // The list shows again at once; the server's answer refreshes it. A batch refused here
        // was never sent: the list would show what was typed as if saved, so editing goes on.
        if (addClasses())
            setEditMode(SPWEditClassModel::List);
        return;
    }
    // Any other mode just redraws.
    reload();
}

bool SPWEditClassViewController::addClasses() {
    std::optional<SPWEditClassModel::OpenRowTexts> openRow;
    // The open row's texts are read from its cell as they stand, before editing ends, so a name
    // not yet handed to the model still counts.
    if (m_model.isOpenRowShown() && m_editingCell)
        openRow = SPWEditClassModel::OpenRowTexts{m_editingCell->selectedYear(),
                                                  m_editingCell->className()};
    const SPWEditClassModel::Finish finish = m_model.finish(openRow);
    TextField::endEditing(view());
    removeTapGesture(this);
    reload();
    // A toast means nothing was sent; false goes back, and the caller stays in its mode.
    if (!finish.classes) {
        spw_showToastMessage(finish.toast, this);
        return false;
    }
    auto handler = std::make_shared<SPWCreateClassHandler>();
    handler->SetupCreateClassesWithArray(finish.classes, SPWSession::sharedInstance()->uid());
    spw_send(this, handler,
             {.success =
                  [this](const QVariant&) {
                      // The list is always fetched again. After that, a first run goes on to the
                      // invite code screen, Adding pops back, and the other modes return to List.
                      getClassList();
                      if (isFirstRun()) {
                          performSegue(QStringLiteral("LeaderInviteCodeSegue"));
                      } else if (m_model.editMode() == SPWEditClassModel::Adding) {
                          if (NavigationController* navigation = navigationController())
                              navigation->popViewController(true);
                      } else {
                          setEditMode(SPWEditClassModel::List);
                      }
                  },
              .failure =
                  [this](const Error& error) {
                      // The list may already show the changes as if saved: it shows the server's
                      // classes again, and what was typed comes back in the open rows of the next
                      // edit. The reason is said once that list is in, so that it stays up over it.
                      // Adding shows only its own open rows, which keep what was typed as they are.
                      if (m_model.editMode() != SPWEditClassModel::Adding) {
                          m_model.holdTypedWork();
                          getClassList(error.localizedDescription());
                      } else {
                          spw_showToastMessage(error.localizedDescription(), this);
                      }
                  }});
    // true means only that the batch was sent, not that the server accepted it.
    return true;
}

void SPWEditClassViewController::deleteClass(const SPWEditClassModel::ClassPtr& info) {
    // A new class leaves the list locally, with no confirmation and no request.
    if (m_model.removeNew(info)) {
        reload();
        return;
    }
    // A class that is neither new nor fetched, such as the open row's class, needs nothing.
    if (!m_model.isExisting(info))
        return;
    auto* alert =
        new AlertView(QStringLiteral("提示"),
                      QStringLiteral("删除将导致班级关联的老师和家长用户不可用，确定删除吗？"),
                      QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<SPWEditClassViewController> self(this);
    // Index 0 is the cancel button, and any other index confirms. The captured class pointer keeps
    // the answer tied to this class even if the table reloads meanwhile.
    callBlock(alert, [self, info](AlertView*, int buttonIndex) {
        if (self && buttonIndex != 0)
            self->sendClassChange(info, false);
    });
    alert->show();
}

void SPWEditClassViewController::graduateClass(const SPWEditClassModel::ClassPtr& info) {
    if (!m_model.isExisting(info))
        return;
    // The message joins the grade text and the name; a missing name gives an empty part.
    auto* alert = new AlertView(
        QStringLiteral("提示"),
        QStringLiteral("确定要把%1 %2毕业")
            .arg(SPWEditClassModel::gradeText(info->grade()), info->name().value_or(QString())),
        QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<SPWEditClassViewController> self(this);
    callBlock(alert, [self, info](AlertView*, int buttonIndex) {
        if (self && buttonIndex != 0)
            self->sendClassChange(info, true);
    });
    alert->show();
}

void SPWEditClassViewController::sendClassChange(const SPWEditClassModel::ClassPtr& info,
                                                 bool graduate) {
    auto handler = std::make_shared<SPWEditClassHandler>();
    if (graduate)
        handler->setUpGraduateClass(info->classID());
    else
        handler->setupWithDeleteClass(info->classID());
    // Only success is handled. The class is removed by identity or id, and its row is deleted with
    // animation when it was shown; otherwise the table reloads.
    spw_send(this, handler, {.success = [this, info, graduate](const QVariant&) {
                 spw_showToastMessage(graduate ? QStringLiteral("班级已毕业")
                                               : QStringLiteral("删除班级成功"),
                                      this);
                 // The row of this class goes, wherever the list has moved it
                 // meanwhile.
                 if (const std::optional<IndexPath> row = m_model.removeExisting(info))
                     tableView()->deleteRows({*row}, true);
                 else
                     reload();
             }});
}

void SPWEditClassViewController::HiddenKeyBoard() {
    if (m_clearView && m_clearView->isVisible())
        m_clearView->hide();
    // getNameField cuts a too long name before the field resigns, so the end of editing reports
    // the cut name. The endEditing that follows ends editing in any other field.
    if (m_editingCell)
        m_editingCell->getNameField()->resign();
    TextField::endEditing(view());
}

void SPWEditClassViewController::prepareForSegue(const StoryboardSegue& segue, const QVariant&) {
    // Only the invite code segue is prepared, giving its screen a close button.
    if (segue.identifier() != QLatin1String("LeaderInviteCodeSegue"))
        return;
    if (auto* invite = qobject_cast<SPWInviteCodeViewController*>(segue.destination()))
        invite->setShowCloseButton(true);
}

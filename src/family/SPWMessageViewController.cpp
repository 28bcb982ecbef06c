/*
 * Runs the broadcast list: a table of SPWMessageViewCell rows with a round post button floating
 * over it, and a full-window cover that shows a tapped message. Each appearance starts paging over
 * and fetches the first page, and pull-to-refresh does the same. Showing the last row fetches the
 * next page while m_paging reports more. Every successful page also sends a read report. Requests
 * carry a paging stamp, and an answer whose stamp is no longer current is dropped.
 */
#include "family/SPWMessageViewController.h"

#include "common/SPWPalette.h"
#include "family/SPWBroadcastCoverView.h"
#include "family/SPWMessageViewCell.h"
#include "family/SPWPostMessageViewController.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetPushMessageHandler.h"
#include "models/handlers/SPWReadMessageHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "widgets/SPWFloatingButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWViewAlerts.h"

#include <QEvent>
#include <QJsonArray>

namespace {
// This is the side of the round post button; half of it is the corner radius.
constexpr qreal PostButtonSide = 52;
} // namespace

SPWMessageViewController::SPWMessageViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("消息"));
}

SPWMessageViewController::~SPWMessageViewController() {
    // The overlay lives in the window, not in the list's view.
    delete m_pCoverView;
}

QWidget* SPWMessageViewController::createView() {
    auto* view = new QWidget;
    setUpPage(view, Qt::white);

    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("messageTable"));
    m_tableView->setRowHeight(SPWMessageViewCell::RowHeight);
    m_tableView->registerCell(SPWMessageViewCell::Identifier,
                              [] { return new SPWMessageViewCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_postButton = new Button(view);
    m_postButton->setObjectName(QStringLiteral("postButton"));
    m_postButton->setImage(ImageLibrary::pixmap(QStringLiteral("guangbo-fabu")));
    ViewGeometry::setBackgroundColor(m_postButton, SPWMainColor);
    ViewGeometry::setCornerRadius(m_postButton, PostButtonSide / 2);
    m_postButton->addTouchUpInside([this] { PostMessage(); });
    // The button stays hidden until viewDidAppear has read the user's identity.
    m_postButton->hide();
    layoutPage();
    return view;
}

void SPWMessageViewController::viewDidLayoutSubviews() {
    layoutPage();
}

void SPWMessageViewController::layoutPage() {
    // Before createView has run there is no table and nothing to place.
    QWidget* page = m_tableView ? m_tableView->parentWidget() : nullptr;
    if (!page)
        return;
    m_tableView->setGeometry(page->rect());
    // A round button floating over the list's bottom right corner.
    ViewGeometry::setFrame(m_postButton, QRectF(page->width() - 20 - PostButtonSide,
                                                page->height() - 28 - PostButtonSide,
                                                PostButtonSide, PostButtonSide));
    // It is raised so the table, which fills the same page, does not cover it.
    m_postButton->raise();
    // The bottom inset lets the last rows scroll clear of the floating button.
    m_tableView->setContentInset(
        QMarginsF(0, 0, 0, spw_floatingButtonsInset(page->height(), {m_postButton})));
}

void SPWMessageViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    ViewGeometry::setBackgroundColor(view(), Qt::white);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    // The cover and the refresh control are made on the first appearance and then kept. The cover
    // is hidden on every appearance, so one left open does not come back.
    if (!m_pCoverView) {
        m_pCoverView = new SPWBroadcastCoverView(QRectF(QPointF(0, 0), ScreenMetrics::size()),
                                                 Application::shared()->window());
        m_pCoverView->setObjectName(QStringLiteral("broadcastCover"));
    }
    m_pCoverView->hide();
    if (!m_refreshControl) {
        m_refreshControl = new RefreshControl(m_tableView);
        connect(m_refreshControl, &RefreshControl::refreshRequested, this,
                &SPWMessageViewController::Refresh);
    }
}

void SPWMessageViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Every appearance restarts paging, so coming back to the screen reloads from the first page.
    m_paging.startOver();
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    // With no logged-in user the identity is empty. The button is hidden only when the identity
    // reads as the integer 2.
    const QString identity = user ? user->identity().value_or(QString()) : QString();
    // Parents read; directors and teachers also post.
    m_postButton->setVisible(Values::integerValue(QStringView(identity)) != 2);
    layoutPage();
    getMessagelist();
}

void SPWMessageViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (m_pCoverView)
        m_pCoverView->hide();
}

void SPWMessageViewController::Refresh() {
    m_paging.startOver();
    getMessagelist();
}

void SPWMessageViewController::getMessagelist() {
    // The stamp carries the page number and ties the answer to this round of paging.
    const std::optional<SPWPaging::Stamp> stamp = m_paging.begin();
    if (!stamp)
        return;
    auto handler = std::make_shared<SPWGetPushMessageHandler>();
    handler->setupGetMessageWithPage(stamp->page, SPWPaging::PageSize);
    // The progress indicator shows only until a list exists; later pages and refreshes run without
    // it. The refresh spinner ends on either outcome.
    spw_send(this, handler,
             {// A page asked for before the list started over belongs to nobody.
              .current = [this, stamp = *stamp] { return m_paging.isCurrent(stamp); },
              .success =
                  [this, stamp = *stamp](const QVariant& result) {
                      // Every successful page, not only the first, also sends the read report.
                      setMessageRead();
                      if (!m_messageList)
                          m_messageList.emplace();
                      // The first page replaces the list and later pages append, so a refresh does
                      // not duplicate rows.
                      if (stamp.page == m_paging.firstPage())
                          m_messageList->clear();
                      // A result that is not an array counts as an empty page.
                      const QJsonArray received =
                          resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                      for (const QJsonValue& message : received)
                          m_messageList->append(message.toObject());
                      // The received count goes back to m_paging with the stamp, which is what
                      // hasMorePages later reads.
                      m_paging.received(stamp, int(received.size()));
                      m_tableView->reloadData();
                      endRefreshing();
                  },
              .failure =
                  [this, stamp = *stamp](const Error& error) {
                      // The failure is reported with its stamp so paging can settle that request.
                      m_paging.failed(stamp);
                      spw_showToastMessage(error.localizedDescription(), this);
                      endRefreshing();
                  },
              .showsProgress = !m_messageList,
              .progressEnd = SPWScreenRequest::ProgressEnd::Always});
}

// The report is sent with no callbacks and no progress, so its outcome never reaches the screen.
void SPWMessageViewController::setMessageRead() {
    auto handler = std::make_shared<SPWReadMessageHandler>();
    handler->setupReadMessage();
    spw_send(this, handler, {.showsProgress = false});
}

void SPWMessageViewController::endRefreshing() {
    if (m_refreshControl && m_refreshControl->isRefreshing())
        m_refreshControl->endRefreshing();
}

void SPWMessageViewController::PostMessage() {
    // A graduated class gets an alert instead of the post screen.
    if (m_propClassIsGraduation) {
        ShowGraduatedClassAlert();
        return;
    }
    pushScreen(Storyboard::make<SPWPostMessageViewController>());
}

int SPWMessageViewController::numberOfRows(TableView*, int) {
    return m_messageList ? int(m_messageList->size()) : 0;
}

TableViewCell* SPWMessageViewController::cellForRow(TableView* tableView,
                                                    const IndexPath& indexPath) {
    // The cast gives null for any other cell kind, and a null cell is returned as it is.
    auto* cell = qobject_cast<SPWMessageViewCell*>(
        tableView->dequeueReusableCell(SPWMessageViewCell::Identifier));
    if (cell && m_messageList)
        cell->updateCellWithData(m_messageList->value(indexPath.row));
    return cell;
}

qreal SPWMessageViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWMessageViewCell::RowHeight;
}

void SPWMessageViewController::willDisplayCell(TableView*, TableViewCell*,
                                               const IndexPath& indexPath) {
    // Only the last row, and only while paging reports more pages, starts a fetch.
    if (m_messageList && indexPath.row == int(m_messageList->size()) - 1 && m_paging.hasMorePages())
        getMessagelist();
}

void SPWMessageViewController::didSelectRow(TableView*, const IndexPath& indexPath) {
    if (!m_messageList || !m_pCoverView)
        return;
    // QList::value gives an empty object for a row past the end, so the cover would show empty
    // texts.
    const QJsonObject message = m_messageList->value(indexPath.row);
    m_pCoverView->SetTitle(message.value(QStringLiteral("title")).toString(),
                           message.value(QStringLiteral("content")).toString());
    // The cover is raised after showing so it sits over anything added to the window since it was
    // made.
    m_pCoverView->show();
    m_pCoverView->raise();
}

TableView* SPWMessageViewController::tableView() const {
    return m_tableView;
}

Button* SPWMessageViewController::postButton() const {
    return m_postButton;
}

SPWBroadcastCoverView* SPWMessageViewController::coverView() const {
    return m_pCoverView;
}

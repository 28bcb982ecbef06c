/*
 * Loads one leave list a page at a time into m_list and keeps the table and the empty view in step
 * with it. startOver and willDisplay both ask m_paging for a stamp and send a request only when it
 * yields one, so a null stamp means nothing is sent. Each request is set up by the Setup callback
 * with the stamp's page, and its reply is applied only while m_paging still calls that stamp
 * current. Success and failure both report back to m_paging with the same stamp.
 */
#include "records/SPWLeavePages.h"

#include "models/SPWLeaveInfo.h"
#include "models/handlers/SPWLeaveRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

SPWLeavePages::SPWLeavePages(ViewController* screen, TableView* table, Setup setup)
    : QObject(screen)
    , m_screen(screen)
    , m_table(table)
    , m_setup(std::move(setup)) {
}

void SPWLeavePages::startOver() {
    // The old rows go and the table redraws before paging restarts, so no stale row can be shown
    // or tapped while the first page loads.
    m_list.clear();
    if (m_table)
        m_table->reloadData();
    m_paging.startOver();
    if (const std::optional<SPWPaging::Stamp> first = m_paging.begin())
        getLeaveRecord(*first);
}

void SPWLeavePages::willDisplay(int row) {
    // Only the last row triggers a load. On an empty list size() - 1 is -1, which no row matches.
    if (row != m_list.size() - 1)
        return;
    if (const std::optional<SPWPaging::Stamp> next = m_paging.begin())
        getLeaveRecord(*next);
}

void SPWLeavePages::getLeaveRecord(const SPWPaging::Stamp& stamp) {
    auto handler = std::make_shared<SPWLeaveRecordHandler>();
    // The handler is configured by the owning screen, so this class never knows which kind of list
    // it loads.
    m_setup(*handler, stamp.page);
    using Rows = QList<std::shared_ptr<SPWLeaveInfo>>;
    // Guards the current check, so a reply that arrives after this object is gone is dropped
    // there.
    QPointer<SPWLeavePages> weakSelf(this);
    spw_send(
        m_screen, handler,
        {.expects = spw_reads<Rows>(),
         .current = [weakSelf, stamp] { return weakSelf && weakSelf->m_paging.isCurrent(stamp); },
         .success =
             [this, stamp](const QVariant& result) {
                 // Paging is told the row count before the rows are appended, and the empty view
                 // is chosen from the whole list, not just this page.
                 const Rows rows = *resultAs<Rows>(result, std::nullopt);
                 m_paging.received(stamp, int(rows.size()));
                 m_list.append(rows);
                 if (m_list.isEmpty())
                     showEmptyView();
                 else if (m_emptyView)
                     m_emptyView->remove();
                 if (m_table)
                     m_table->reloadData();
             },
         .failure =
             [this, stamp](const Error& error) {
                 // Paging is given the failed stamp and the rows already shown are kept.
                 m_paging.failed(stamp);
                 spw_showToastMessage(error.localizedDescription(), m_screen);
             },
         // The later pages come under the rows, without an indicator.
         .showsProgress = m_list.isEmpty(),
         .progressEnd = SPWScreenRequest::ProgressEnd::Always});
}

void SPWLeavePages::showEmptyView() {
    if (!m_screen)
        return;
    // The empty view is made once, as a child of the screen's view, and is reused by every later
    // call.
    QWidget* view = m_screen->view();
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无请假记录"), view);
    m_emptyView->showOver(view);
}

#include "records/SPWLeavePages.h"

#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLeaveRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"

SPWLeavePages::SPWLeavePages(ViewController* screen, TableView* table, Setup setup)
    : QObject(screen)
    , m_screen(screen)
    , m_table(table)
    , m_setup(std::move(setup)) {
}

void SPWLeavePages::startOver() {
    m_list.clear();
    if (m_table)
        m_table->reloadData();
    m_paging.startOver();
    if (const std::optional<SPWPaging::Stamp> first = m_paging.begin())
        getLeaveRecord(*first);
}

void SPWLeavePages::willDisplay(int row) {
    if (row != m_list.size() - 1)
        return;
    if (const std::optional<SPWPaging::Stamp> next = m_paging.begin())
        getLeaveRecord(*next);
}

void SPWLeavePages::getLeaveRecord(const SPWPaging::Stamp& stamp) {
    auto handler = std::make_shared<SPWLeaveRecordHandler>();
    m_setup(*handler, stamp.page);
    if (m_list.isEmpty())
        spw_showProgress(m_screen);
    QPointer<SPWLeavePages> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, stamp](const QVariant& result, const OptionalError& error) {
            if (!weakSelf || !weakSelf->m_screen)
                return;
            SPWLeavePages* self = weakSelf;
            const auto rows = resultAs<QList<std::shared_ptr<SPWLeaveInfo>>>(result, error);
            if (!self->m_paging.isCurrent(stamp))
                return;
            if (rows)
                self->m_paging.received(stamp, int(rows->size()));
            else
                self->m_paging.failed(stamp);
            spw_hideProgress(self->m_screen);
            if (!rows) {
                spw_showToastMessage(error ? error->localizedDescription()
                                           : QStringLiteral("加载失败，请重新尝试"),
                                     self->m_screen);
                return;
            }
            self->m_list.append(*rows);
            if (self->m_list.isEmpty())
                self->showEmptyView();
            else if (self->m_emptyView)
                self->m_emptyView->remove();
            if (self->m_table)
                self->m_table->reloadData();
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWLeavePages::showEmptyView() {
    if (!m_screen)
        return;
    QWidget* view = m_screen->view();
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无请假记录"), view);
    m_emptyView->showOver(view);
}

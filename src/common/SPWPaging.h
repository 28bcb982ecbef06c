#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

// The page bookkeeping of a list that loads page by page: the next page to ask for, whether the
// last page has come, and a stamp on every request so that a reply which is no longer current
// (the list started over, or the filter changed, since it was asked for) is dropped instead of
// being appended to the wrong list.
//
//     m_paging.startOver();                         // appearance, pull, new filter
//     if (const auto stamp = m_paging.begin()) {    // nothing while a page is on its way
//         handler->setupGetX(stamp->page, SPWPaging::PageSize);
//         spw_send(this, handler, {
//             .current = [this, stamp = *stamp] { return m_paging.isCurrent(stamp); },
//             .success = ... if (stamp.page == first page) clear the rows; append the reply;
//                        m_paging.received(stamp, count);
//             .failure = ... m_paging.failed(stamp); toast;
//             .progressEnd = SPWScreenRequest::ProgressEnd::Always});   // a later page ends it
//
// One page request is in flight per list; starting over lets a new one go at once and makes
// the one in flight stale.
class SPWPaging {
public:
    static constexpr int PageSize = 20;
    // The "no further pages" mark.
    static constexpr qint64 NoMorePages = std::numeric_limits<qint64>::max();

    struct Stamp {
        quint64 generation = 0;
        qint64 page = 0;
        QString filter;
    };

    // firstPage: 0 for most lists, 1 for the school-wide ones.
    explicit SPWPaging(qint64 firstPage = 0);

    qint64 firstPage() const { return m_firstPage; }
    // The next page to ask for, NoMorePages once a short page has come.
    qint64 page() const { return m_page; }
    bool hasMorePages() const { return m_page != NoMorePages; }
    bool isLoading() const { return m_inFlight.has_value(); }
    QString filter() const { return m_filter; }

    // Back to the first page (with a new filter, when one is given); a reply still on its way is
    // no longer current.
    void startOver();
    void startOver(const QString& filter);

    // The stamp of the request for the next page, or nothing when a page is already on its way or
    // no page is left.
    std::optional<Stamp> begin();
    // Whether a reply with this stamp still belongs to the list as it is now.
    bool isCurrent(const Stamp& stamp) const;
    // A current reply arrived with `count` entries: the next page follows, or none after a page
    // shorter than PageSize.
    void received(const Stamp& stamp, int count);
    // A current request failed: the same page may be asked for again.
    void failed(const Stamp& stamp);

private:
    qint64 m_firstPage;
    qint64 m_page;
    quint64 m_generation = 0;
    QString m_filter;
    std::optional<Stamp> m_inFlight;
};

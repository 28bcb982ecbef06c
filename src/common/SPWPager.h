#pragma once

#include <QString>
#include <limits>
#include <optional>

// The paging of a list screen: pages of PageSize rows counted from 0, the next one asked for when
// the last row is about to show, a short page ending the paging. Every request carries a stamp
// (generation, page, filter); a reply whose stamp is no longer current is dropped, so a reload or
// a new filter never mixes its rows with those of the list before it, and a page is never shown
// twice. One page is on its way at a time. Main thread only, no widgets.
class SPWPager {
public:
    static constexpr qint64 PageSize = 20;
    // The page number once the paging has ended.
    static constexpr qint64 Ended = std::numeric_limits<qint64>::max();

    struct Stamp {
        quint64 generation = 0;
        qint64 page = 0;
        QString filter;
    };

    // Starts over at page 0 with the filter (empty: none); whatever is on its way goes stale.
    // Answers the stamp of the first page's request.
    Stamp restart(const QString& filter = QString());
    // Starts over at page 0 with the filter kept.
    Stamp reload() { return restart(m_filter); }
    // The request for the next page: nothing while a page is on its way or once paging ended.
    std::optional<Stamp> next();

    // A reply of `rows` rows came for the stamp. False when the stamp is stale: drop the reply.
    // Otherwise the paging moves on: a full page leads to the next, a short one ends it.
    bool accept(const Stamp& stamp, qint64 rows);
    // A failed reply. False when stale; otherwise the page stays, so it is asked for again.
    bool fail(const Stamp& stamp);
    bool isCurrent(const Stamp& stamp) const;

    // The number of the next page to ask for, Ended once the paging is over.
    qint64 page() const { return m_page; }
    bool hasEnded() const { return m_page == Ended; }
    bool isLoading() const { return m_loading; }
    const QString& filter() const { return m_filter; }

private:
    Stamp issue();

    quint64 m_generation = 0;
    qint64 m_page = 0;
    QString m_filter;
    bool m_loading = false;
};

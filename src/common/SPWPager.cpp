/*
 * Keeps the pager's stamp checks. restart and next each issue a stamp and mark a page as on its
 * way. accept and fail settle that page only while the stamp still matches the generation, page
 * and filter.
 */
#include "common/SPWPager.h"

SPWPager::Stamp SPWPager::restart(const QString& filter) {
    ++m_generation;
    m_page = 0;
    m_filter = filter;
    m_loading = false;
    return issue();
}

std::optional<SPWPager::Stamp> SPWPager::next() {
    if (m_loading || hasEnded())
        return std::nullopt;
    return issue();
}

SPWPager::Stamp SPWPager::issue() {
    m_loading = true;
    return Stamp{m_generation, m_page, m_filter};
}

bool SPWPager::isCurrent(const Stamp& stamp) const {
    return m_loading && stamp.generation == m_generation && stamp.page == m_page &&
           stamp.filter == m_filter;
}

bool SPWPager::accept(const Stamp& stamp, qint64 rows) {
    if (!isCurrent(stamp))
        return false;
    m_loading = false;
    // For example, 20 rows for page 2 move the paging to page 3, while 7 rows set Ended.
    m_page = rows >= PageSize ? stamp.page + 1 : Ended;
    return true;
}

bool SPWPager::fail(const Stamp& stamp) {
    if (!isCurrent(stamp))
        return false;
    m_loading = false;
    return true;
}

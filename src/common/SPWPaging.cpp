/*
 * Keeps the same bookkeeping as the pager, but starts at a chosen first page and holds the request
 * in flight as a stamp. isCurrent compares that stamp field by field. received and failed clear it
 * only for a current stamp.
 */
#include "common/SPWPaging.h"

SPWPaging::SPWPaging(qint64 firstPage)
    : m_firstPage(firstPage)
    , m_page(firstPage) {
}

void SPWPaging::startOver() {
    startOver(m_filter);
}

void SPWPaging::startOver(const QString& filter) {
    ++m_generation;
    m_page = m_firstPage;
    m_filter = filter;
    // Dropping the stamp in flight lets begin issue a new one at once, and the old reply then
    // fails isCurrent.
    m_inFlight.reset();
}

std::optional<SPWPaging::Stamp> SPWPaging::begin() {
    if (m_inFlight || !hasMorePages())
        return std::nullopt;
    m_inFlight = Stamp{m_generation, m_page, m_filter};
    return m_inFlight;
}

bool SPWPaging::isCurrent(const Stamp& stamp) const {
    return m_inFlight && m_inFlight->generation == stamp.generation &&
           m_inFlight->page == stamp.page && m_inFlight->filter == stamp.filter;
}

void SPWPaging::received(const Stamp& stamp, int count) {
    if (!isCurrent(stamp))
        return;
    m_inFlight.reset();
    // For example, 15 entries for page 1 set NoMorePages, so begin answers nothing until
    // startOver.
    m_page = count >= PageSize ? stamp.page + 1 : NoMorePages;
}

void SPWPaging::failed(const Stamp& stamp) {
    if (isCurrent(stamp))
        m_inFlight.reset();
}

/*
 * Draws the header of one group in the director's leave list and turns the group's counts into a
 * coloured rich-text line. SetSubviewsDataWithTitle takes counts from the caller, asks
 * SPWTodayLeaveGroups::intro for the text and its number ranges, and colouredIntro turns those
 * into grey, orange and red runs. The type set by setType decides both whether the class name
 * shows and how the intro is aligned, so it must be set before the data;
 * HeaderSectionWithTableView does this for every header it hands out.
 */
#include "records/SPWTodayLeaveListHeader.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWTodayLeaveGroups.h"
#include "widgets/SPWRichText.h"

#include <QLabel>

namespace {

// The intro as rich text: its numbers coloured, everything else grey, all of it escaped.
QString colouredIntro(const SPWTodayLeaveGroups::Intro& intro) {
    // Orange and red ranges are merged and sorted by start so the text can be walked once from
    // left to right.
    QList<std::pair<QPair<int, int>, QColor>> ranges;
    for (const QPair<int, int>& range : intro.highlighted)
        ranges.append({range, SPWFigureOrange});
    for (const QPair<int, int>& range : intro.alarming)
        ranges.append({range, SPWFeverRed});
    std::sort(ranges.begin(), ranges.end(),
              [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
    QString html;
    int at = 0;
    // Each range adds a grey run for the text before it and a coloured run for the range itself.
    // For "病假 2 人，发烧 1 人" with orange (3, 1) and red (10, 1), the runs are grey "病假 ", orange "2",
    // grey " 人，发烧 ", red "1" and grey " 人". The walk assumes no two ranges overlap; intro drops an
    // orange range equal to the red one.
    for (const auto& [range, color] : ranges) {
        html += spw_richTextRun(intro.text.mid(at, range.first - at), SPWGreyText);
        html += spw_richTextRun(intro.text.mid(range.first, range.second), color);
        at = range.first + range.second;
    }
    // Whatever follows the last range, or the whole text when there are no ranges, is grey.
    html += spw_richTextRun(intro.text.mid(at), SPWGreyText);
    return html;
}
} // namespace

SPWTodayLeaveListHeader::SPWTodayLeaveListHeader(QWidget* parent)
    : TableViewHeaderFooterView(Identifier, parent) {
    m_pBg = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_pBg, Qt::white);
    m_pLine = new QWidget(m_pBg);
    ViewGeometry::setBackgroundColor(m_pLine, SPWLineGrey);
    m_pClassName = new Label(m_pBg);
    m_pClassName->setObjectName(QStringLiteral("className"));
    QFont titleFont = m_pClassName->font();
    titleFont.setPixelSize(16);
    m_pClassName->setFont(titleFont);
    m_pClassName->setTextColor(SPWDarkText);
    // A plain QLabel in rich-text mode, since its text carries several colours.
    m_pIntro = new QLabel(m_pBg);
    m_pIntro->setObjectName(QStringLiteral("intro"));
    m_pIntro->setTextFormat(Qt::RichText);
    QFont introFont = m_pIntro->font();
    introFont.setPixelSize(12);
    m_pIntro->setFont(introFont);
    // No part of the header takes mouse events, so a tap reaches the header view itself.
    for (QWidget* passive :
         {m_pBg, m_pLine, static_cast<QWidget*>(m_pClassName), static_cast<QWidget*>(m_pIntro)})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sets the default type's alignment and lays out the empty subviews.
    setType(1);
}

SPWTodayLeaveListHeader* SPWTodayLeaveListHeader::HeaderSectionWithTableView(TableView* tableView,
                                                                             int type) {
    // The cast yields null both when the pool is empty and when it returns another kind of view;
    // either way a new header without a parent is made.
    auto* header = qobject_cast<SPWTodayLeaveListHeader*>(
        tableView->dequeueReusableHeaderFooterView(Identifier));
    if (!header)
        header = new SPWTodayLeaveListHeader;
    // A pooled header may still carry another group's type, so the type is set on every hand-out.
    header->setType(type);
    return header;
}

void SPWTodayLeaveListHeader::setType(int type) {
    m_iType = type;
    // Type 1 puts the counts to the right beside the class name; type 2 shows no name, so the
    // counts start at the left.
    m_pIntro->setAlignment(Qt::AlignVCenter | (type == 1 ? Qt::AlignRight : Qt::AlignLeft));
    layoutSubviews();
}

void SPWTodayLeaveListHeader::ClearData() {
    m_pClassName->clear();
    m_pIntro->clear();
}

void SPWTodayLeaveListHeader::SetSubviewsDataWithTitle(const QString& title, qint64 totalPersonNum,
                                                       qint64 sickLeaveNum, qint64 affairLeaveNum,
                                                       qint64 feverNum) {
    SPWTodayLeaveGroups::Counts counts;
    counts.children = totalPersonNum;
    counts.sick = sickLeaveNum;
    counts.personal = affairLeaveNum;
    counts.fever = feverNum;
    // Only type 1 shows the title; for type 2 the title only picks which line intro writes, and a
    // title that is neither kind gives an empty line.
    m_pClassName->setText(m_iType == 1 ? title : QString());
    m_pIntro->setText(colouredIntro(SPWTodayLeaveGroups::intro(m_iType, title, counts)));
    // The class name's width depends on its new text, so the frames are recomputed.
    layoutSubviews();
}

void SPWTodayLeaveListHeader::openGroup() {
    // Does nothing when no callback has been set.
    if (m_openGroup)
        m_openGroup();
}

void SPWTodayLeaveListHeader::prepareForReuse() {
    TableViewHeaderFooterView::prepareForReuse();
    ClearData();
    // Drops the callback so a reused header cannot open the group it showed before.
    m_openGroup = nullptr;
}

void SPWTodayLeaveListHeader::resizeEvent(QResizeEvent* event) {
    TableViewHeaderFooterView::resizeEvent(event);
    layoutSubviews();
}

void SPWTodayLeaveListHeader::layoutSubviews() {
    const qreal width = ViewGeometry::width(this);
    // The top 10 points stay empty as a gap between groups; the band takes the rest, never a
    // negative height.
    const qreal bandHeight = std::max<qreal>(0, ViewGeometry::height(this) - 10);
    ViewGeometry::setFrame(m_pBg, QRectF(0, 10, width, bandHeight));
    // The line is a child of the band, so it marks the band's top edge.
    ViewGeometry::setFrame(m_pLine, QRectF(0, 0, width, 1));
    const QRectF inner(10, 0, std::max<qreal>(0, width - 20), bandHeight);
    // The counts keep the room they need; a class name takes what it needs of the rest on the
    // left, and a longer one ends in "…" rather than run into the counts.
    if (m_iType == 1) {
        // Example: width 375 gives an inner width of 355; with an intro needing 200, the name may
        // take at most 155; an 80-point name gets 84, and the intro fills the 271 points from x =
        // 94.
        const qreal nameWidth = std::clamp<qreal>(
            m_pClassName->fontMetrics().horizontalAdvance(m_pClassName->text()) + 4, 0,
            std::max<qreal>(0, inner.width() - m_pIntro->sizeHint().width()));
        ViewGeometry::setFrame(m_pClassName, QRectF(inner.left(), 0, nameWidth, bandHeight));
        ViewGeometry::setFrame(
            m_pIntro, QRectF(inner.left() + nameWidth, 0, inner.width() - nameWidth, bandHeight));
    } else {
        // In type 2 the class name is empty and the intro, left-aligned, takes the whole inner
        // width.
        ViewGeometry::setFrame(m_pClassName, inner);
        ViewGeometry::setFrame(m_pIntro, inner);
    }
}

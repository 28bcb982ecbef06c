/*
 * Shows the class's children with a birthday in the coming window. viewDidLoad() builds a fixed
 * header note and starts the one request. Its success hands the array to handleData(), which
 * filters and sorts it through birthdayList() into m_childList before the table reloads. The row
 * callbacks then read only m_childList.
 */
#include "family/SPWBirthedayViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "family/SPWBirthdayListCell.h"
#include "models/handlers/SPWClassChildrenHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWScreenRequest.h"

#include <algorithm>

namespace {
// The header strip's height; the note sits inside it 12 points from the top.
constexpr int HeaderHeight = 40;

// The birthday in seconds since 1970, from a number or a numeric text.
std::optional<qint64> birthdayOf(const QJsonObject& child) {
    const QJsonValue birthday = child.value(QStringLiteral("birthday"));
    // A number, or text that is not blank after trimming, counts as a birthday. A whitespace-only
    // text, null or a missing key gives nothing, so birthdayList() skips that child.
    if (birthday.isDouble() || (birthday.isString() && !birthday.toString().trimmed().isEmpty()))
        return Values::integerValue(birthday);
    return std::nullopt;
}
} // namespace

SPWBirthedayViewController::SPWBirthedayViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("生日提醒"));
}

void SPWBirthedayViewController::viewDidLoad() {
    TableView* table = tableView();
    auto* header = new QWidget;
    header->resize(table->width(), HeaderHeight);
    auto* note = new Label(QStringLiteral("今天起15天内过生日的小朋友"), header);
    note->setObjectName(QStringLiteral("birthdayNote"));
    note->setFont(SPWFormPage::font(13));
    note->setTextColor(SPWSystemGrey);
    note->setGeometry(15, 12, table->width() - 30, 20);
    table->setTableHeaderView(header);
    // No separator lines below the last child.
    table->setTableFooterView(new QWidget);
    // Rows only show information, so selection is switched off.
    table->setAllowsSelection(false);
    table->registerCell(QStringLiteral("SPWBirthdayListCell"),
                        [] { return new SPWBirthdayListCell; });
    getClassChildren();
}

void SPWBirthedayViewController::getClassChildren() {
    auto handler = std::make_shared<SPWClassChildrenHandler>();
    handler->setupGetChildrenOfUserClass();
    spw_send(this, handler, {.success = [this](const QVariant& result) {
                 // A reply that is not an array is read as an empty list, so the table shows no
                 // rows instead of keeping stale ones.
                 handleData(resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray()));
                 tableView()->reloadData();
             }});
}

void SPWBirthedayViewController::handleData(const QJsonArray& children) {
    m_childList = birthdayList(children);
}

QJsonArray SPWBirthedayViewController::birthdayList(const QJsonArray& children) {
    struct Entry {
        QString monthDay;
        QJsonObject child;
    };
    QList<Entry> soon;
    // Items that are not objects become empty objects. These have no birthday and drop out at the
    // next check.
    for (const QJsonValue& item : children) {
        const QJsonObject child = item.toObject();
        const auto birthday = birthdayOf(child);
        if (!birthday || !SPWTools::isBirhhday(*birthday))
            continue;
        // The sort key is the "MM.dd" text, computed once per child. Two children born on 03.07 in
        // different years share a key and keep their incoming order under the stable sort.
        soon.append({SPWTools::dateString(QDateTime::fromSecsSinceEpoch(*birthday),
                                          QStringLiteral("MM.dd")),
                     child});
    }
    // The window never runs over the year's end, so "MM.dd" is the order of the days.
    std::stable_sort(soon.begin(), soon.end(),
                     [](const Entry& a, const Entry& b) { return a.monthDay < b.monthDay; });
    QJsonArray list;
    for (const Entry& entry : soon)
        list.append(entry.child);
    return list;
}

int SPWBirthedayViewController::numberOfRows(TableView*, int) {
    return int(m_childList.size());
}

TableViewCell* SPWBirthedayViewController::cellForRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    // Only an SPWBirthdayListCell is filled. A failed cast returns null without touching
    // m_childList.
    auto* cell = qobject_cast<SPWBirthdayListCell*>(
        tableView->dequeueReusableCell(QStringLiteral("SPWBirthdayListCell")));
    if (cell)
        cell->updateCellWithData(m_childList.at(indexPath.row).toObject());
    return cell;
}

qreal SPWBirthedayViewController::heightForRow(TableView*, const IndexPath&) {
    // Every row has the same fixed height from the avatar row.
    return SPWBirthdayListCell::RowHeight;
}

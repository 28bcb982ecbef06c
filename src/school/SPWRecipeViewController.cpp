/*
 * Shows one day's school menu as one single-row section per cookbook key in m_keys, under a
 * 50-high week strip. viewDidLoad wires the strip so every change of day calls getCookBook.
 * getCookBook shows a progress indicator and asks the shared cookbook for the strip's current
 * date; the reply replaces m_cookBook and reloads the table. Each row's name comes from
 * nameForRecipe and its dishes from recipeForKey, and heightForRow measures that same dish text so
 * rows grow with it. A failed lookup clears the shown menu.
 */
#include "school/SPWRecipeViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWCookBook.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWRecipeCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWWeekView.h"

#include <QEvent>

SPWRecipeViewController::SPWRecipeViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("今日食谱"));
}

SPWWeekView* SPWRecipeViewController::weekView() const {
    return m_weekView;
}

TableView* SPWRecipeViewController::tableView() const {
    return m_tableView;
}

QString SPWRecipeViewController::nameForRecipe(const QString& key) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("breakFast"), QStringLiteral("早餐")},
        {QStringLiteral("morningMeal"), QStringLiteral("加餐")},
        {QStringLiteral("lunch"), QStringLiteral("午餐")},
        {QStringLiteral("afterMeal"), QStringLiteral("加餐")},
        {QStringLiteral("tea"), QStringLiteral("晚餐")},
    };
    // Two keys map to the same name. An unknown key gives an empty string, which leaves the name
    // label blank.
    return names.value(key);
}

QString SPWRecipeViewController::recipeForKey(const QString& key) const {
    if (!m_cookBook)
        return QString();
    // Reads from the chosen day's entry. A string is shown as it is; a missing or null value gives
    // empty text and so the minimum row height; any other JSON value, such as an array or object,
    // is turned into text by Values::describe.
    const QJsonValue dishes = m_cookBook->value(key);
    if (dishes.isString())
        return dishes.toString();
    return dishes.isUndefined() || dishes.isNull() ? QString() : Values::describe(dishes);
}

QWidget* SPWRecipeViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, SPWPageGrey);
    // The strip is built at the page's width at creation time; layoutPage sets the real frames
    // here and again whenever the page lays out its subviews.
    m_weekView = new SPWWeekView(QRectF(0, 0, page->width(), WeekViewHeight), page);
    m_weekView->setObjectName(QStringLiteral("weekView"));
    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ViewGeometry::setBackgroundColor(m_tableView, SPWPageGrey);
    // Registered under the same identifier that cellForRow dequeues with, so the cast there finds
    // an SPWRecipeCell.
    m_tableView->registerCell(SPWRecipeCell::Identifier, [] { return new SPWRecipeCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layoutPage();
    return page;
}

void SPWRecipeViewController::viewDidLayoutSubviews() {
    layoutPage();
}

void SPWRecipeViewController::layoutPage() {
    // The page is reached through the table's parent. Before createView has built the table, there
    // is nothing to lay out and this returns.
    QWidget* page = m_tableView ? m_tableView->parentWidget() : nullptr;
    if (!page)
        return;
    ViewGeometry::setFrame(m_weekView, QRectF(0, 0, page->width(), WeekViewHeight));
    ViewGeometry::setFrame(m_tableView,
                           QRectF(0, WeekViewHeight, page->width(),
                                  std::max<qreal>(0, page->height() - WeekViewHeight)));
}

void SPWRecipeViewController::viewDidLoad() {
    // configView fills m_keys and connects the strip before the first request, so the reply
    // reloads a table that already knows its sections.
    configView();
    getCookBook();
}

void SPWRecipeViewController::configView() {
    // The strip keeps this callback as long as it lives; the QPointer turns a callback that comes
    // after the controller is gone into a no-op.
    QPointer<SPWRecipeViewController> weakSelf(this);
    m_weekView->indexChanged([weakSelf](qint64, const QDateTime&) {
        if (weakSelf)
            weakSelf->getCookBook();
    });
    // These strings must match both the cookbook's keys and nameForRecipe's table, and their order
    // is the order of the sections.
    m_keys = {QStringLiteral("breakFast"), QStringLiteral("morningMeal"), QStringLiteral("lunch"),
              QStringLiteral("afterMeal"), QStringLiteral("tea")};
    m_tableView->setTableFooterView(new QWidget);
    // A failed lookup never reaches the listener; the indicator must still go, and so must the
    // dishes of the day shown before, which would otherwise stand under the newly chosen day.
    connect(SPWCookBook::sharedInstance(), &SPWCookBook::lookupFailed, this, [this] {
        spw_hideProgress(this);
        // Emptying the optional makes every recipeForKey return empty, so the reload shows only
        // meal names.
        m_cookBook.reset();
        m_tableView->reloadData();
    });
}

void SPWRecipeViewController::getCookBook() {
    // Each call shows the indicator. Only the reply callback or the lookupFailed signal takes it
    // down.
    spw_showProgress(this);
    QPointer<SPWRecipeViewController> weakSelf(this);
    SPWCookBook::sharedInstance()->getSchoolCookBook(
        m_weekView->currentDate(), [weakSelf](const std::optional<QJsonObject>& entry) {
            if (!weakSelf)
                return;
            spw_hideProgress(weakSelf);
            // An empty optional, meaning a day without a menu, shows all rows with names and no
            // dishes at the minimum height.
            weakSelf->m_cookBook = entry;
            weakSelf->m_tableView->reloadData();
        });
}

int SPWRecipeViewController::numberOfSections(TableView*) {
    // One section per key; the gap between meals comes from each section's 10-high footer.
    return int(m_keys.size());
}

int SPWRecipeViewController::numberOfRows(TableView*, int) {
    return 1;
}

TableViewCell* SPWRecipeViewController::cellForRow(TableView* tableView,
                                                   const IndexPath& indexPath) {
    auto* cell =
        qobject_cast<SPWRecipeCell*>(tableView->dequeueReusableCell(SPWRecipeCell::Identifier));
    if (!cell)
        return nullptr;
    // QStringList::value returns an empty string for an out-of-range section, which gives a blank
    // name and no dishes.
    const QString key = m_keys.value(indexPath.section);
    cell->recipeNameLabel()->setText(nameForRecipe(key));
    cell->recipeLabel()->setText(recipeForKey(key));
    // The first meal has nothing above it to separate from, so its line is hidden; reused cells
    // get the flag reset on every call.
    cell->topSeperator()->setHidden(indexPath.section == 0);
    return cell;
}

qreal SPWRecipeViewController::heightForRow(TableView* tableView, const IndexPath& indexPath) {
    // Measures at the table's full width; heightFor subtracts the margins and the name column from
    // it, as the cell does when laid out.
    return SPWRecipeCell::heightFor(recipeForKey(m_keys.value(indexPath.section)),
                                    tableView->width());
}

qreal SPWRecipeViewController::heightForFooter(TableView*, int) {
    return 10;
}

QWidget* SPWRecipeViewController::viewForFooter(TableView*, int) {
    // A new grey view on each call; its 10 points show as the page colour between meals.
    auto* footer = new QWidget;
    ViewGeometry::setBackgroundColor(footer, SPWPageGrey);
    return footer;
}

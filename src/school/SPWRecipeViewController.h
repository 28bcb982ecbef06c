#pragma once

#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class SPWWeekView;
class TableView;

// The school's menu of one day: breakfast, the morning snack, lunch, the afternoon snack and
// dinner with their dishes, the day chosen on a week strip. Menus come from the process-wide
// cookbook, so a day already seen shows without a request.
class SPWRecipeViewController : public ViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal WeekViewHeight = 50;

    explicit SPWRecipeViewController(QObject* parent = nullptr);

    SPWWeekView* weekView() const;
    TableView* tableView() const;
    // The cookbook keys in display order.
    const QStringList& keys() const { return m_keys; }
    // The entry of the chosen day; nothing for a day without a menu.
    const std::optional<QJsonObject>& cookBook() const { return m_cookBook; }

    // The meal's name for a cookbook key; empty for any other key.
    static QString nameForRecipe(const QString& key);
    // The dishes of a meal in the shown entry; empty without one.
    QString recipeForKey(const QString& key) const;

    void getCookBook();

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForFooter(TableView* tableView, int section) override;
    QWidget* viewForFooter(TableView* tableView, int section) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void configView();
    void layoutPage();

    QPointer<SPWWeekView> m_weekView;
    QPointer<TableView> m_tableView;
    QStringList m_keys;
    std::optional<QJsonObject> m_cookBook;
};

STORYBOARD_ROW(SPWRecipeViewController);

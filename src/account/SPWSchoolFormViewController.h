#pragma once

#include "models/SPWCityManager.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextFieldDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>

class SPWFormCardCell;
class SPWTextField;
class TableViewCell;
class TextField;

// What the two school forms (creating a school, editing its details) share: a table of fixed
// cards, one a section, kept by the screen and only shown again; section headers made once; and
// the region row, a field that opens the region picker instead of a keyboard and keeps what was
// picked. Each form keeps its own rows, texts, headers and rules.
class SPWSchoolFormViewController : public TableViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWSchoolFormViewController(QObject* parent = nullptr);
    ~SPWSchoolFormViewController() override;

    SPWTextField* cityTextField() const { return m_cityTextField; }
    SPWCityManager::OptionalRegion selectedCity() const { return m_selectedCity; }
    SPWCityManager::OptionalRegion selectedCounty() const { return m_selectedCounty; }

    // TextFieldDelegate: a field that begins editing adds the tap that ends it.
    void didBeginEditing(TextField* field) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    // The header makeHeader() answers, made once: the table keeps a header it did not make and
    // shows it again.
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    // A new card on the table's content; addCard() appends it as the next section.
    SPWFormCardCell* newCard(int rows, int below = 12);
    void addCard(TableViewCell* cell, int height);
    void addCard(SPWFormCardCell* card);
    // The card's next row: a field named `name` whose delegate is this screen.
    SPWTextField* addField(SPWFormCardCell* card, const QString& icon, const QString& placeholder,
                           const QString& name, int reserve = 0);
    // The card's next row is a telephone number, typed on the phone pad.
    SPWTextField* addPhoneField(SPWFormCardCell* card, const QString& placeholder,
                                const QString& name);
    // The card's next row is the region, with its arrow.
    SPWTextField* addRegionField(SPWFormCardCell* card, const QString& placeholder);
    // Opens the region picker; what is picked is kept and shown in the region field.
    void pickRegion();
    // How the region field shows the picker's text of a picked region.
    virtual QString shownRegion(const QString& picked) const;
    // A section's header, or nullptr for none.
    virtual QWidget* makeHeader(TableView* tableView, int section) = 0;

private:
    void regionPicked(const SPWCityManager::OptionalRegion& city,
                      const SPWCityManager::OptionalRegion& county, const QString& text);

    SPWCityManager::OptionalRegion m_selectedCity;
    SPWCityManager::OptionalRegion m_selectedCounty;
    QPointer<SPWTextField> m_cityTextField;
    QList<QPointer<TableViewCell>> m_cells;
    QList<int> m_cellHeights;
    QHash<int, QPointer<QWidget>> m_headers;
};

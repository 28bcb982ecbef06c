#pragma once

#include "platform/ui/TableViewController.h"

#include <QList>
#include <QPointer>

class SPWBlueButton;
class SPWFormCell;
class SPWHeadButton;

// The base of the form screens built as a table of fixed rows (personal information, the
// invitation-code entries, the child form): sections of SPWFormCell rows kept by the screen,
// grey gaps between the sections and no row dividers after the last row. A subclass adds its
// rows once, in viewDidLoad, and may hide rows or sections by overriding numberOfSections() and
// numberOfRows(); the rows it keeps are only shown, never rebuilt.
class SPWFormTableViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWFormTableViewController(QObject* parent = nullptr);

    // The row kept at a place, or nullptr.
    SPWFormCell* formRow(int section, int row) const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    qreal heightForFooter(TableView* tableView, int section) override;

    static constexpr int RowHeight = 50;
    static constexpr int SectionGap = 12;

protected:
    // Appends a section; answers its index.
    int addSection(qreal headerHeight = SectionGap);
    // Appends a row to a section; the table's content takes the cell.
    SPWFormCell* addRow(int section, SPWFormCell* cell, qreal height = RowHeight);
    // A titled row with a new field of type F.
    template <class F>
    F* addFieldRow(int section, const QString& title, const QString& placeholder,
                   qreal height = RowHeight);
    // A row with the round avatar at its right end.
    SPWHeadButton* addAvatarRow(int section, const QString& title, qreal height = 80);
    // A row that holds the main button across the page.
    SPWBlueButton* addButtonRow(int section, const QString& title, qreal height = 76);
    void setFooterHeight(int section, qreal height);

private:
    struct Section {
        qreal headerHeight = SectionGap;
        qreal footerHeight = 0;
        QList<QPointer<SPWFormCell>> rows;
        QList<qreal> heights;
    };
    QList<Section> m_sections;
};

#include "widgets/SPWFormCell.h"

template <class F>
F* SPWFormTableViewController::addFieldRow(int section, const QString& title,
                                           const QString& placeholder, qreal height) {
    auto* cell = new SPWFormCell(title);
    F* field = cell->addField<F>(placeholder);
    addRow(section, cell, height);
    return field;
}

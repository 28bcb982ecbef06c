/*
 * Keeps every form row as a ready-made cell in a list of sections and answers the table's
 * data-source calls from that list. addRow parents each cell to the table's content, hides it, and
 * records it with its height, so rows are never rebuilt. Sections without rows take no header or
 * footer space. cellForRow tells each cell whether it is last in its section just before handing
 * it over.
 */
#include "widgets/SPWFormTableViewController.h"

#include "platform/ui/TableView.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

SPWFormTableViewController::SPWFormTableViewController(QObject* parent)
    : TableViewController(parent) {
}

int SPWFormTableViewController::addSection(qreal headerHeight) {
    Section section;
    section.headerHeight = headerHeight;
    m_sections.append(section);
    // The first section appended answers 0.
    return int(m_sections.size()) - 1;
}

SPWFormCell* SPWFormTableViewController::addRow(int section, SPWFormCell* cell, qreal height) {
    // The section must already exist, so addSection comes first.
    Q_ASSERT(section >= 0 && section < m_sections.size());
    // A fixed row: the table shows and hides it, and hands it back as it is.
    cell->setParent(tableView()->contentView());
    cell->hide();
    m_sections[section].rows.append(cell);
    // Heights are kept index for index with rows; heightForRow relies on this.
    m_sections[section].heights.append(height);
    return cell;
}

SPWHeadButton* SPWFormTableViewController::addAvatarRow(int section, const QString& title,
                                                        qreal height) {
    auto* cell = new SPWFormCell(title);
    auto* button = new SPWHeadButton;
    // The avatar gets a 56 × 56 square inside the titled row.
    cell->setContentWidget(button, 56, 56);
    addRow(section, cell, height);
    return button;
}

SPWBlueButton* SPWFormTableViewController::addButtonRow(int section, const QString& title,
                                                        qreal height) {
    auto* cell = new SPWFormCell;
    cell->setBackgroundColor(QColor());
    cell->setDividerHidden(true);
    cell->setContentInsets(16, 16);
    auto* button = new SPWBlueButton;
    button->setTitle(title);
    cell->setContentWidget(button, 0, 46);
    addRow(section, cell, height);
    return button;
}

void SPWFormTableViewController::setFooterHeight(int section, qreal height) {
    // An unknown section is ignored here, whereas addRow asserts on it.
    if (section >= 0 && section < m_sections.size())
        m_sections[section].footerHeight = height;
}

SPWFormCell* SPWFormTableViewController::formRow(int section, int row) const {
    if (section < 0 || section >= m_sections.size())
        return nullptr;
    // QList::value answers an empty QPointer for a row out of range, and a QPointer is also empty
    // once its cell is deleted; either way the caller gets nullptr.
    return m_sections.at(section).rows.value(row);
}

int SPWFormTableViewController::numberOfSections(TableView*) {
    return int(m_sections.size());
}

int SPWFormTableViewController::numberOfRows(TableView*, int section) {
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).rows.size())
                                                       : 0;
}

TableViewCell* SPWFormTableViewController::cellForRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    SPWFormCell* cell = formRow(indexPath.section, indexPath.row);
    // Calls numberOfRows through the virtual, so a subclass's shorter count decides which row is
    // marked last.
    if (cell)
        cell->setLastInSection(indexPath.row == numberOfRows(tableView, indexPath.section) - 1);
    return cell;
}

qreal SPWFormTableViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return 0;
    // A row without a stored height falls back to RowHeight (50).
    return m_sections.at(indexPath.section).heights.value(indexPath.row, RowHeight);
}

qreal SPWFormTableViewController::heightForHeader(TableView* tableView, int section) {
    // A section without rows leaves no gap either.
    if (section < 0 || section >= m_sections.size() || numberOfRows(tableView, section) == 0)
        return 0;
    return m_sections.at(section).headerHeight;
}

qreal SPWFormTableViewController::heightForFooter(TableView* tableView, int section) {
    // Follows the same rule as headers: a section with no rows, or one hidden by a subclass's
    // count, takes no space.
    if (section < 0 || section >= m_sections.size() || numberOfRows(tableView, section) == 0)
        return 0;
    return m_sections.at(section).footerHeight;
}

/*
 * Gives the school forms their shared table plumbing. Subclasses build cards with newCard(), fill
 * them through the field helpers and register them with addCard(). addCard() keeps each card and
 * its height in parallel lists, indexed by section. The table then asks for one row per section
 * and gets it from those lists. The region field opens the shared city picker. Its answer is taken
 * only while this screen still exists, then stored and shown through the overridable
 * shownRegion().
 */
#include "account/SPWSchoolFormViewController.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWCityPicker.h"
#include "widgets/SPWFormCardCell.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

#include <QLabel>

SPWSchoolFormViewController::SPWSchoolFormViewController(QObject* parent)
    : TableViewController(parent) {
}

SPWSchoolFormViewController::~SPWSchoolFormViewController() = default;

SPWFormCardCell* SPWSchoolFormViewController::newCard(int rows, int below) {
    // Parented to the table's content, but the table does not list it until addCard() registers
    // it.
    return new SPWFormCardCell(rows, tableView()->contentView(), below);
}

void SPWSchoolFormViewController::addCard(TableViewCell* cell, int height) {
    // Only this method appends, so index i of both lists always describes section i.
    m_cells.append(cell);
    m_cellHeights.append(height);
}

void SPWSchoolFormViewController::addCard(SPWFormCardCell* card) {
    addCard(card, card->height());
}

SPWTextField* SPWSchoolFormViewController::addField(SPWFormCardCell* card, const QString& icon,
                                                    const QString& placeholder, const QString& name,
                                                    int reserve) {
    auto* field = card->builder().addField<SPWTextField>(icon, placeholder, reserve);
    field->setObjectName(name);
    // With this screen as delegate, beginning to edit any such field reaches didBeginEditing().
    field->setDelegate(this);
    return field;
}

SPWTextField* SPWSchoolFormViewController::addPhoneField(SPWFormCardCell* card,
                                                         const QString& placeholder,
                                                         const QString& name) {
    SPWTextField* field = addField(card, QStringLiteral("login-phone"), placeholder, name);
    field->setKeyboardType(TextField::KeyboardType::PhonePad);
    return field;
}

SPWTextField* SPWSchoolFormViewController::addRegionField(SPWFormCardCell* card,
                                                          const QString& placeholder) {
    // Only one region field is remembered; a second call would replace m_cityTextField.
    m_cityTextField = addField(card, QStringLiteral("garden-region"), placeholder,
                               QStringLiteral("cityTextField"), 18);
    auto* arrow = card->builder().addAccessory<QLabel>(10);
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(10, 16)));
    arrow->setAlignment(Qt::AlignCenter);
    // Touches pass through the arrow to the row beneath.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    return m_cityTextField;
}

void SPWSchoolFormViewController::pickRegion() {
    // The guarded pointer drops a pick that arrives after this screen is destroyed, so it never
    // reaches a dead object.
    QPointer<SPWSchoolFormViewController> self(this);
    SPWCityPicker::sharedInstance()->selectCity(
        [self](const SPWCityManager::OptionalRegion& city,
               const SPWCityManager::OptionalRegion& county, const QString& text) {
            if (self)
                self->regionPicked(city, county, text);
        },
        view());
}

QString SPWSchoolFormViewController::shownRegion(const QString& picked) const {
    // By default the picker's text is shown unchanged.
    return picked;
}

void SPWSchoolFormViewController::regionPicked(const SPWCityManager::OptionalRegion& city,
                                               const SPWCityManager::OptionalRegion& county,
                                               const QString& text) {
    m_selectedCity = city;
    m_selectedCounty = county;
    // City and county are stored before the text is set, so selectedCity() and selectedCounty()
    // already hold the pick when the field changes.
    m_cityTextField->setText(shownRegion(text));
}

void SPWSchoolFormViewController::didBeginEditing(TextField*) {
    addTapGesture(this);
}

int SPWSchoolFormViewController::numberOfSections(TableView*) {
    return int(m_cells.size());
}

int SPWSchoolFormViewController::numberOfRows(TableView*, int) {
    return 1;
}

TableViewCell* SPWSchoolFormViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // value() gives a null cell, and below a zero height, for a section past the lists rather than
    // failing.
    return m_cells.value(indexPath.section);
}

qreal SPWSchoolFormViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    return m_cellHeights.value(indexPath.section);
}

QWidget* SPWSchoolFormViewController::viewForHeader(TableView* tableView, int section) {
    // A stored header whose widget has been destroyed reads as null, so it is made again.
    if (QWidget* made = m_headers.value(section))
        return made;
    QWidget* header = makeHeader(tableView, section);
    // A null answer is not stored, so makeHeader() is asked again each time that section is
    // requested.
    if (header)
        m_headers.insert(section, header);
    return header;
}

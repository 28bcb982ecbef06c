/*
 * The base personal centre screen: on load it builds the band, makes it the table's header, and
 * creates the profile row as section 0 of m_sections, which the table's data-source methods read
 * back by section and row. Subclasses then add rows with addProfileSpacer, addSection, makeEntry
 * and makeSpacer. These calls must come after viewDidLoad, which replaces the sections and which
 * addProfileSpacer needs to have run. m_spacers records each spacer so heightForRow can tell it
 * from an entry. The navigation bar is hidden while the screen appears and restored as it leaves.
 */
#include "account/SPWCenterViewController.h"

#include "common/SPWPalette.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QLabel>
#include <QPointer>

namespace {
// Returns its argument, so a child can be made and made transparent inside one expression.
template <class W>
W* passThrough(W* widget) {
    // The row takes the tap, whatever part of it the finger lands on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

// Every row here is laid out against the screen width truncated to whole points, not against the
// table's width.
int screenWidth() {
    return int(ScreenMetrics::size().width());
}

// A white, centred label, 10 in from either side; `top` and `height` place it in its parent.
Label* profileLabel(QWidget* parent, const char* name, int pixels, bool bold, int top, int height) {
    auto* label = passThrough(new Label(parent));
    label->setObjectName(QLatin1String(name));
    label->setFont(SPWFormPage::font(pixels, bold));
    label->setTextColor(Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(10, top, screenWidth() - 20, height);
    return label;
}
} // namespace

SPWCenterViewController::SPWCenterViewController(const QString& actionTitle, QObject* parent)
    : TableViewController(parent)
    , m_actionTitle(actionTitle) {
    // Not shown while the band stands in for the bar; the screen keeps its name all the same.
    setTitle(QStringLiteral("个人中心"));
}

void SPWCenterViewController::viewDidLoad() {
    TableView* table = tableView();
    const int width = screenWidth();
    // The buttons capture a guarded pointer, so a tap that comes after the controller is gone does
    // nothing.
    QPointer<SPWCenterViewController> weakSelf(this);

    auto* band = new QWidget;
    band->resize(width, int(BandHeight));
    ViewGeometry::setBackgroundColor(band, mainColor());
    Label* title = profileLabel(band, "centerTitleLabel", 17, true, 20, 44);
    title->setText(QStringLiteral("个人中心"));
    // profileLabel gave the title the 10-point inset; widening it to the whole band centres the
    // text on the screen rather than on the inset.
    title->setGeometry(0, 20, width, 44);
    m_backButton = new Button(band);
    m_backButton->setObjectName(QStringLiteral("centerBackButton"));
    m_backButton->setImage(ImageLibrary::pixmap(QStringLiteral("back-common"), QSizeF(13, 22)));
    // The arrow 10 in from the edge.
    m_backButton->setContentHorizontalAlignment(Qt::AlignLeft);
    m_backButton->setGeometry(10, 20, 40, 44);
    // Back pops this screen off the navigation stack.
    m_backButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->Back();
    });
    m_editButton = new Button(band);
    m_editButton->setObjectName(QStringLiteral("centerEditButton"));
    m_editButton->setTitle(QStringLiteral("编辑"));
    m_editButton->setTitleColor(Qt::white);
    m_editButton->setTitleFont(SPWFormPage::font(17));
    m_editButton->setGeometry(width - 60, 20, 60, 44);
    m_editButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->Edit();
    });
    table->setTableHeaderView(band);

    auto* profile =
        new TableViewCell(TableViewCell::Style::Default, QString(), table->contentView());
    profile->setObjectName(QStringLiteral("profileRow"));
    profile->hide();
    ViewGeometry::setBackgroundColor(profile, mainColor());
    m_headIcon = SPWHeadButton::stillAvatar(profile);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    m_headIcon->setGeometry((width - 72) / 2, 6, 72, 72);
    m_nameLabel = profileLabel(profile, "nameLabel", 17, true, 86, 24);
    m_schoolNameLabel = profileLabel(profile, "schoolNameLabel", 14, false, 116, 20);
    // With an empty title no button is made and profileButton() stays null, so a subclass must
    // test it before showing it.
    if (!m_actionTitle.isEmpty()) {
        m_profileButton = new Button(profile);
        m_profileButton->setObjectName(QStringLiteral("schoolActionButton"));
        m_profileButton->setTitle(m_actionTitle);
        m_profileButton->setTitleColor(Qt::white);
        m_profileButton->setTitleFont(SPWFormPage::font(14));
        m_profileButton->setGeometry((width - 120) / 2, 113, 120, 26);
        ViewGeometry::setBorder(m_profileButton, 0.5, Qt::white);
        ViewGeometry::setCornerRadius(m_profileButton, 13);
        m_profileButton->hide();
    }
    // Assignment replaces any sections added earlier, leaving only the profile's.
    m_sections = {{profile}};
}

void SPWCenterViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    // Along with the transition that brings the centre, animated or not.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

// Brings the bar back for the screen that follows; without a navigation controller nothing
// changes.
void SPWCenterViewController::viewWillDisappear(bool animated) {
    TableViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void SPWCenterViewController::addProfileSpacer() {
    // first() needs a non-empty list, so this may only run after viewDidLoad. The spacer joins
    // section 0, after the profile, so no header gap comes before it.
    m_sections.first().append(makeSpacer());
}

void SPWCenterViewController::addSection(const QList<TableViewCell*>& rows) {
    // Each call opens a new section, which heightForHeader sets 12 below the previous one.
    m_sections.append(rows);
}

TableViewCell* SPWCenterViewController::makeEntry(const char* objectName, const QString& icon,
                                                  const QString& title, bool divider) {
    const int width = screenWidth();
    auto* cell =
        new TableViewCell(TableViewCell::Style::Default, QString(), tableView()->contentView());
    cell->setObjectName(QString::fromLatin1(objectName));
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    auto* iconView = passThrough(new QLabel(cell));
    iconView->setPixmap(ImageLibrary::pixmap(icon, QSizeF(22, 22)));
    iconView->setGeometry(16, 11, 22, 22);
    auto* titleLabel = passThrough(new Label(title, cell));
    titleLabel->setFont(SPWFormPage::font(16));
    titleLabel->setTextColor(SPWFormPage::textColor());
    titleLabel->setGeometry(52, 0, width - 52 - 40, int(EntryHeight));
    auto* arrow = passThrough(new QLabel(cell));
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(8, 13)));
    arrow->setGeometry(width - 24, 16, 8, 13);
    if (divider) {
        auto* line = passThrough(new QWidget(cell));
        // The line starts at 52 and fills the row's last half point, leaving the icon column open.
        ViewGeometry::setBackgroundColor(line, SPWDividerGrey);
        ViewGeometry::setFrame(line, QRectF(52, EntryHeight - 0.5, width - 52, 0.5));
    }
    return cell;
}

TableViewCell* SPWCenterViewController::makeSpacer() {
    auto* cell =
        new TableViewCell(TableViewCell::Style::Default, QString(), tableView()->contentView());
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, SPWPageGrey);
    // Recorded so heightForRow can tell this row from an entry by its pointer.
    m_spacers.append(cell);
    return cell;
}

// Without a navigation controller the press does nothing.
void SPWCenterViewController::Back() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

int SPWCenterViewController::numberOfSections(TableView*) {
    return int(m_sections.size());
}

int SPWCenterViewController::numberOfRows(TableView*, int section) {
    // value() gives an empty list for a section out of range, so such a section reports 0 rows.
    return int(m_sections.value(section).size());
}

TableViewCell* SPWCenterViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // value() gives null for a section or row out of range rather than failing.
    return m_sections.value(indexPath.section).value(indexPath.row);
}

// Example: section 0 row 0 gives 150; section 0 row 1, a spacer, gives 20; section 1 row 0, an
// entry, gives 45. Finding a spacer is a linear search of m_spacers.
qreal SPWCenterViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == 0 && indexPath.row == 0)
        return ProfileHeight;
    return m_spacers.contains(m_sections.value(indexPath.section).value(indexPath.row))
               ? SpacerHeight
               : EntryHeight;
}

// No gap above the profile, so it meets the band; each later section starts 12 lower.
qreal SPWCenterViewController::heightForHeader(TableView*, int section) {
    return section == 0 ? 0 : 12;
}

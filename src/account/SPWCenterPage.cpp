/*
 * Builds the pieces the personal centres draw for themselves: the band in the main colour that
 * becomes the table's header, the profile card, white entry rows and grey spacer rows. Each
 * builder creates its widgets with fixed geometry and returns pointers into them; the caller
 * decides where the rows go and when they show. Cells come back hidden and with no height of their
 * own, so the caller's table must size them, for which the header's height constants are offered.
 * The two navigation helpers hide or restore the bar and push a screen, disposing of the screen
 * when there is no navigation controller.
 */
#include "account/SPWCenterPage.h"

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

namespace {
// Returns its argument, so a child can be made and made transparent inside one expression.
template <class W>
W* passThrough(W* widget) {
    // The row takes the tap, whatever part of it the finger lands on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}
} // namespace

// Widths here follow the table, not the screen. The controls sit 20 down in a 44-tall strip, so 20
// + 44 = 64 = BandHeight.
SPWCenterPage::TopBar SPWCenterPage::addTopBar(TableView* table, std::function<void()> back,
                                               std::function<void()> edit) {
    const int width = table->width();
    auto* band = new QWidget;
    band->resize(width, int(BandHeight));
    ViewGeometry::setBackgroundColor(band, mainColor());

    TopBar bar;
    bar.title = new Label(QStringLiteral("个人中心"), band);
    bar.title->setObjectName(QStringLiteral("centerTitleLabel"));
    bar.title->setFont(SPWFormPage::font(17, true));
    bar.title->setTextColor(Qt::white);
    bar.title->setAlignment(Qt::AlignCenter);
    bar.title->setGeometry(0, 20, width, 44);

    bar.back = new Button(band);
    bar.back->setObjectName(QStringLiteral("centerBackButton"));
    bar.back->setImage(ImageLibrary::pixmap(QStringLiteral("back-common"), QSizeF(13, 22)));
    // The arrow 10 in from the edge.
    bar.back->setContentHorizontalAlignment(Qt::AlignLeft);
    bar.back->setGeometry(10, 20, 40, 44);
    // Each callback is moved into its button, so the returned struct holds no copy of it.
    bar.back->addTouchUpInside(std::move(back));

    bar.edit = new Button(band);
    bar.edit->setObjectName(QStringLiteral("centerEditButton"));
    bar.edit->setTitle(QStringLiteral("编辑"));
    bar.edit->setTitleColor(Qt::white);
    bar.edit->setTitleFont(SPWFormPage::font(17));
    // width - 60 puts the 60-wide button flush with the right edge; a 375-wide table gives x = 315
    // to 375.
    bar.edit->setGeometry(width - 60, 20, 60, 44);
    bar.edit->addTouchUpInside(std::move(edit));

    // The table takes the band as its header; the struct returned only points at the controls
    // inside it.
    table->setTableHeaderView(band);
    return bar;
}

SPWCenterPage::Profile SPWCenterPage::makeProfile(const QString& actionTitle, QWidget* parent) {
    const int width = int(ScreenMetrics::size().width());
    Profile profile;
    profile.cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    profile.cell->setObjectName(QStringLiteral("profileRow"));
    profile.cell->hide();
    ViewGeometry::setBackgroundColor(profile.cell, mainColor());

    // The avatar is not passed through, so it can still take presses of its own.
    profile.headIcon = SPWHeadButton::stillAvatar(profile.cell);
    profile.headIcon->setObjectName(QStringLiteral("headIcon"));
    // (width - 72) / 2 centres it: a 375-wide screen gives x = 151.
    profile.headIcon->setGeometry((width - 72) / 2, 6, 72, 72);

    profile.nameLabel = passThrough(new Label(profile.cell));
    profile.nameLabel->setObjectName(QStringLiteral("nameLabel"));
    profile.nameLabel->setFont(SPWFormPage::font(17, true));
    profile.nameLabel->setTextColor(Qt::white);
    profile.nameLabel->setAlignment(Qt::AlignCenter);
    profile.nameLabel->setGeometry(20, 86, width - 40, 24);

    profile.schoolNameLabel = passThrough(new Label(profile.cell));
    profile.schoolNameLabel->setObjectName(QStringLiteral("schoolNameLabel"));
    profile.schoolNameLabel->setFont(SPWFormPage::font(14));
    profile.schoolNameLabel->setTextColor(Qt::white);
    profile.schoolNameLabel->setAlignment(Qt::AlignCenter);
    profile.schoolNameLabel->setGeometry(10, 116, width - 20, 20);

    profile.actionButton = new Button(profile.cell);
    profile.actionButton->setObjectName(QStringLiteral("schoolActionButton"));
    profile.actionButton->setTitle(actionTitle);
    profile.actionButton->setTitleColor(Qt::white);
    profile.actionButton->setTitleFont(SPWFormPage::font(14));
    // Centred the same way: 375 gives x = 127.
    profile.actionButton->setGeometry((width - 120) / 2, 113, 120, 26);
    ViewGeometry::setBorder(profile.actionButton, 0.5, Qt::white);
    // Radius 13 is half the 26 height, so both ends are fully round.
    ViewGeometry::setCornerRadius(profile.actionButton, 13);
    // Starts hidden; the caller shows it when the school line should give way.
    profile.actionButton->hide();
    return profile;
}

// The title runs from 52 to 40 short of the right edge, leaving room for the arrow; on a 375-wide
// screen the title ends at 335 and the arrow spans 351 to 359.
TableViewCell* SPWCenterPage::makeEntry(const char* objectName, const QString& icon,
                                        const QString& title, bool divider, QWidget* parent) {
    const int width = int(ScreenMetrics::size().width());
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    cell->setObjectName(QString::fromLatin1(objectName));
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    auto* iconView = passThrough(new QLabel(cell));
    iconView->setPixmap(ImageLibrary::pixmap(icon, QSizeF(22, 22)));
    // y = 11 centres the 22-high icon in the 45-high row, (45 - 22) / 2 rounded down.
    iconView->setGeometry(16, 11, 22, 22);
    auto* titleLabel = passThrough(new Label(title, cell));
    titleLabel->setFont(SPWFormPage::font(16));
    titleLabel->setTextColor(SPWFormPage::textColor());
    titleLabel->setGeometry(52, 0, width - 52 - 40, int(EntryHeight));
    auto* arrow = passThrough(new QLabel(cell));
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(8, 13)));
    // y = 16 centres the 13-high arrow: (45 - 13) / 2.
    arrow->setGeometry(width - 24, 16, 8, 13);
    if (divider) {
        auto* line = passThrough(new QWidget(cell));
        ViewGeometry::setBackgroundColor(line, QColor(236, 238, 240));
        // The half-point line fills the row's last half point and starts at 52, under the title,
        // leaving the icon column open.
        ViewGeometry::setFrame(line, QRectF(52, EntryHeight - 0.5, width - 52, 0.5));
    }
    return cell;
}

// Only a colour and no content; its height is whatever the table gives the row.
TableViewCell* SPWCenterPage::makeSpacer(QWidget* parent) {
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, QColor(247, 248, 247));
    return cell;
}

// The change is always animated; a screen outside a navigation stack is left as it is.
void SPWCenterPage::setNavigationBarHidden(ViewController* screen, bool hidden) {
    if (NavigationController* navigation = screen->navigationController())
        navigation->setNavigationBarHidden(hidden, true);
}

// A null screen does nothing. Otherwise the screen is either pushed or deleted when `over` has no
// navigation controller, so the caller gives up the screen in both cases; `over` itself must not
// be null.
void SPWCenterPage::push(ViewController* screen, ViewController* over) {
    if (!screen)
        return;
    if (NavigationController* navigation = over->navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

#pragma once

#include <QColor>
#include <QString>
#include <functional>

class Button;
class Label;
class QWidget;
class SPWHeadButton;
class TableView;
class TableViewCell;
class ViewController;

// What the three personal centres share: the band in the main colour that stands in for the
// navigation bar (back, "个人中心", "编辑"), the profile card below it (avatar, name, one line
// or a button in its place) and the entry rows. The centres hide the navigation bar while they
// are on screen and draw these instead.
class SPWCenterPage {
public:
    static constexpr qreal BandHeight = 64;
    static constexpr qreal ProfileHeight = 150;
    static constexpr qreal EntryHeight = 45;
    static constexpr qreal SpacerHeight = 20;
    static QColor mainColor() { return QColor(77, 201, 227); }

    struct TopBar {
        Button* back = nullptr;
        Label* title = nullptr;
        Button* edit = nullptr;
    };
    // Makes the band the table's header view, with its three controls.
    static TopBar addTopBar(TableView* table, std::function<void()> back,
                            std::function<void()> edit);

    struct Profile {
        TableViewCell* cell = nullptr;
        SPWHeadButton* headIcon = nullptr;
        Label* nameLabel = nullptr;
        Label* schoolNameLabel = nullptr;
        // Takes the line's place while the user has no school (join or create).
        Button* actionButton = nullptr;
    };
    static Profile makeProfile(const QString& actionTitle, QWidget* parent);

    // A white entry row: icon, title and the arrow; `divider` draws the line under it.
    static TableViewCell* makeEntry(const char* objectName, const QString& icon,
                                    const QString& title, bool divider, QWidget* parent);
    // A row of the page grey that only keeps two groups apart.
    static TableViewCell* makeSpacer(QWidget* parent);

    // While a centre is on screen its own band replaces the navigation bar.
    static void setNavigationBarHidden(ViewController* screen, bool hidden);
    // Pushes a screen on the centre's navigation controller (nothing happens without one).
    static void push(ViewController* screen, ViewController* over);
};

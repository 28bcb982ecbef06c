#pragma once

#include "common/SPWPalette.h"
#include "platform/ui/TableViewController.h"

#include <QColor>
#include <QList>
#include <QString>

class Button;
class Label;
class SPWHeadButton;

// What the three personal centres share. The navigation bar is hidden while a centre is on
// screen; the band in the main colour stands in for it (back, "个人中心", "编辑") and is the
// table's header. Section 0 is the profile row (avatar, name, one line or a button in the
// line's place); the sections after it hold the entry rows a subclass adds.
class SPWCenterViewController : public TableViewController {
    Q_OBJECT
public:
    static constexpr qreal BandHeight = 64;
    static constexpr qreal ProfileHeight = 150;
    static constexpr qreal EntryHeight = 45;
    static constexpr qreal SpacerHeight = 20;
    static QColor mainColor() { return SPWMainColor; }

    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* schoolNameLabel() const { return m_schoolNameLabel; }
    Button* backButton() const { return m_backButton; }
    Button* editButton() const { return m_editButton; }

    void Back();
    // Opens the user's personal information.
    virtual void Edit() = 0;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;

protected:
    // The profile's button (join or create a school) is titled `actionTitle`; none when empty.
    explicit SPWCenterViewController(const QString& actionTitle, QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Ends the profile's group with a spacer row.
    void addProfileSpacer();
    // Adds a section of entries after the ones already there.
    void addSection(const QList<TableViewCell*>& rows);
    // A white entry row: icon, title and the arrow; `divider` draws the line under it.
    TableViewCell* makeEntry(const char* objectName, const QString& icon, const QString& title,
                             bool divider = true);
    // A row of the page grey that only keeps two groups apart.
    TableViewCell* makeSpacer();
    Button* profileButton() const { return m_profileButton; }

private:
    QString m_actionTitle;
    QList<QList<TableViewCell*>> m_sections;
    QList<TableViewCell*> m_spacers;
    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_schoolNameLabel = nullptr;
    Button* m_profileButton = nullptr;
    Button* m_backButton = nullptr;
    Button* m_editButton = nullptr;
};

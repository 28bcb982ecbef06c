#pragma once

#include "models/SPWClassInfo.h"
#include "platform/ui/IndexPath.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// What class management shows and sends, without widgets: the mode, the school's classes as
// last fetched, the new classes in the order they were entered, the existing classes changed
// here, the open new-class row, and the batch that "school/CreateClasses" receives.
//
// A class is one object from the moment it is entered or fetched: rows, lists and replies refer
// to it by identity, so one class is never listed or sent twice, and a reply about a class
// removes that class's row wherever it has moved.
class SPWEditClassModel {
public:
    using ClassPtr = std::shared_ptr<SPWClassInfo>;

    enum Mode : unsigned { Adding = 0, List = 1, Editing = 2 };

    // One row of the table.
    struct Row {
        enum class Kind { Class, OpenRow, AddButton, Finish };
        Kind kind = Kind::Class;
        ClassPtr info;
        bool editable = false;
        bool showDelete = false;
        bool showGraduate = false;
        qreal height = 0;
    };

    // The open row's texts as its cell shows them.
    struct OpenRowTexts {
        QString year;
        QString name;
    };

    // What finishing decided: a toast and nothing sent, or the batch to send.
    struct Finish {
        QString toast;
        std::optional<QString> classes;
    };

    static constexpr qreal ClassRowHeight = 90;
    static constexpr qreal AddRowHeight = 56;
    static constexpr qreal FinishRowHeight = 150;
    // The longest class name, by GetStringCharSize.
    static constexpr int MaxNameSize = 6;

    // The name measure: the text's UTF-16 units as two bytes each, the bytes that are not zero
    // counted, plus one, halved and rounded down. A Chinese character mostly counts 1, an ASCII
    // letter or digit ½ (one of its bytes is zero).
    static int GetStringCharSize(const QString& text);
    // Not nil, not empty and not "(null)".
    static bool isUsable(const std::optional<QString>& text);
    // A class year as shown: "2016级" for "2016" or "2016级", nothing for an unusable year.
    static QString gradeText(const std::optional<QString>& grade);

    unsigned editMode() const { return m_editMode; }
    void setEditMode(unsigned mode) { m_editMode = mode; }
    bool showAddButton() const { return m_showAddButton; }
    void setShowAddButton(bool show) { m_showAddButton = show; }

    const QList<ClassPtr>& classesList() const { return m_classesList; }
    const QList<ClassPtr>& addingList() const { return m_addingList; }
    const QList<ClassPtr>& editList() const { return m_editList; }
    // The class of the open new-class row; a new empty one while the row is open and nothing
    // has completed it, none otherwise.
    ClassPtr editingClass() const { return m_editingClass; }
    // Whether the last row is the open new-class row.
    bool isOpenRowShown() const;

    // The table.
    int numberOfSections() const;
    QList<Row> rows(int section);
    std::optional<IndexPath> indexPathOf(const ClassPtr& info);
    // The right bar button's title for the mode; empty: leave it as it is.
    QString rightButtonTitle() const;

    // The class list: a fetch empties the three lists, its reply fills the first.
    void resetLists();
    void setClasses(const QList<ClassPtr>& classes);
    // A refused batch: the list is fetched again so that it shows what the server holds, while
    // the new classes and the changes typed here are held and come back with the reply (shown
    // in the open rows of mode 2), so that nothing typed is lost.
    void holdTypedWork();
    // A class of the fetched list (by id), not a new one.
    bool isExisting(const ClassPtr& info) const;

    // Changes made in a row. Each answers whether the table reloads.
    bool gradeChanged(const ClassPtr& info, const QString& grade);
    // The return key confirmed a name (after the end of its editing was handled).
    bool nameConfirmed(const ClassPtr& info, const QString& name);
    // The name field stopped editing, showing these texts.
    bool nameEditEnded(const ClassPtr& info, const QString& name, const QString& shownYear);
    // The add row was tapped: the open row comes back.
    void tapAddRow();
    // An existing class changed on this screen: at most one entry per class id, latest last.
    void record(const ClassPtr& info);

    // A new class leaves the list (nothing is sent); false when it is not a new class.
    bool removeNew(const ClassPtr& info);
    // The server deleted or graduated a class: it leaves the lists. Answers where its row was,
    // when it was shown.
    std::optional<IndexPath> removeExisting(const ClassPtr& info);

    // The right bar button in mode 2 asks this of the open row's name first.
    bool openRowNameTooLong(const QString& name) const;
    // Mode 1 → 2 by the right bar button.
    void startEditing();
    // Finishing: checks the open row, takes it in, and builds the batch.
    Finish finish(const std::optional<OpenRowTexts>& openRow);

private:
    // What a row shows for a fetched class: in mode 2 the change typed for it, when there is one
    // (after a refused batch that is a class object of its own), else the class itself.
    ClassPtr shownFor(const ClassPtr& listed) const;
    // Joins the new classes, once.
    void appendNew(const ClassPtr& info);
    // The open row's class took a usable name and year: it joins the list and the row closes.
    bool checkOpenRow();
    ClassPtr ensureEditingClass();

    unsigned m_editMode = Adding;
    bool m_showAddButton = false;
    QList<ClassPtr> m_classesList;
    QList<ClassPtr> m_addingList;
    QList<ClassPtr> m_editList;
    ClassPtr m_editingClass;
    QList<ClassPtr> m_heldAdding;
    QList<ClassPtr> m_heldEdits;
};

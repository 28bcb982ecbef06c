/*
 * Holds the state behind class management and turns it into table rows and a batch to send.
 * Fetched classes sit in m_classesList, new ones collect in m_addingList, and changed existing
 * ones in m_editList; m_editingClass backs the open row until a usable name and year complete it.
 * Row events write into the class objects and lists and answer whether the table reloads. finish
 * validates everything and builds the batch text. holdTypedWork parks the typed work of a refused
 * batch, and the next setClasses merges it back. Classes are matched by pointer within the lists
 * and by a usable classID against the fetched list.
 */
#include "school/SPWEditClassModel.h"

#include "models/handlers/SPWCreateClassHandler.h"

namespace {
constexpr QStringView Grade = u"级";

// A match needs both classes and a usable id on the first, so a class without a usable id never
// matches anything by id.
bool sameId(const SPWEditClassModel::ClassPtr& a, const SPWEditClassModel::ClassPtr& b) {
    return a && b && SPWEditClassModel::isUsable(a->classID()) && a->classID() == b->classID();
}
} // namespace

// Worked example: "abc" gives 3 non-zero bytes, and (3 + 1) / 2 = 2. Six Chinese characters whose
// two bytes are both non-zero give 12, and (12 + 1) / 2 = 6, right at MaxNameSize; a seventh makes
// 7. A unit such as U+4E00, whose low byte is zero, adds one byte only.
int SPWEditClassModel::GetStringCharSize(const QString& text) {
    int bytes = 0;
    for (const QChar unit : text) {
        const char16_t value = unit.unicode();
        bytes += (value & 0xFF) != 0 ? 1 : 0;
        bytes += (value >> 8) != 0 ? 1 : 0;
    }
    return (bytes + 1) / 2;
}

bool SPWEditClassModel::isUsable(const std::optional<QString>& text) {
    return text && !text->isEmpty() && *text != QLatin1String("(null)");
}

QString SPWEditClassModel::gradeText(const std::optional<QString>& grade) {
    if (!isUsable(grade))
        return QString();
    return grade->endsWith(Grade) ? *grade : *grade + Grade.toString();
}

bool SPWEditClassModel::isOpenRowShown() const {
    // The open row shows only in modes 0 and 2 and only while the add button is off. tapAddRow
    // turns the button off; completing the row turns it back on.
    return (m_editMode == Adding || m_editMode == Editing) && !m_showAddButton;
}

int SPWEditClassModel::numberOfSections() const {
    // Adding gets a second section that holds only the finish row.
    return m_editMode == Adding ? 2 : 1;
}

// The class is created lazily. rows() calls this, so just building the rows while the row is open
// creates its class, which is why rows is not const.
SPWEditClassModel::ClassPtr SPWEditClassModel::ensureEditingClass() {
    if (!m_editingClass)
        m_editingClass = std::make_shared<SPWClassInfo>();
    return m_editingClass;
}

QList<SPWEditClassModel::Row> SPWEditClassModel::rows(int section) {
    QList<Row> rows;
    if (m_editMode == Adding && section == 1) {
        rows.append(Row{Row::Kind::Finish, nullptr, false, false, false, FinishRowHeight});
        return rows;
    }
    if (section != 0)
        return rows;
    const bool editing = m_editMode == Editing;
    // List and Editing show the fetched classes: in Editing each is editable with delete and
    // graduate, in List none is. Adding leaves them out.
    if (m_editMode != Adding) {
        for (const ClassPtr& info : m_classesList)
            rows.append(
                Row{Row::Kind::Class, shownFor(info), editing, editing, editing, ClassRowHeight});
    }
    if (m_editMode == List)
        return rows;
    // New classes follow, editable and deletable but never offering graduate.
    for (const ClassPtr& info : m_addingList)
        rows.append(Row{Row::Kind::Class, info, true, true, false, ClassRowHeight});
    // The last row is the add button or the open row, never both.
    if (m_showAddButton)
        rows.append(Row{Row::Kind::AddButton, nullptr, false, false, false, AddRowHeight});
    else
        rows.append(
            Row{Row::Kind::OpenRow, ensureEditingClass(), true, false, false, ClassRowHeight});
    return rows;
}

// The search covers section 0 only and goes by identity, so another object with the same id is not
// found. For example, in Editing with two fetched classes, the first new class is at {0, 2}.
std::optional<IndexPath> SPWEditClassModel::indexPathOf(const ClassPtr& info) {
    if (!info)
        return std::nullopt;
    const QList<Row> shown = rows(0);
    for (int row = 0; row < shown.size(); ++row) {
        if (shown.at(row).info == info)
            return IndexPath{0, row};
    }
    return std::nullopt;
}

QString SPWEditClassModel::rightButtonTitle() const {
    switch (m_editMode) {
    case List:
        return QStringLiteral("编辑");
    case Editing:
        return QStringLiteral("完成");
    // Adding gets an empty title, which tells the caller to leave the button as it is.
    default:
        return QString();
    }
}

void SPWEditClassModel::resetLists() {
    m_classesList.clear();
    m_addingList.clear();
    m_editList.clear();
}

void SPWEditClassModel::setClasses(const QList<ClassPtr>& classes) {
    m_classesList.clear();
    for (const ClassPtr& info : classes) {
        // Null entries are dropped.
        if (info)
            m_classesList.append(info);
    }
    // The work of a refused batch returns over the fresh list; a change of a class the server no
    // longer has has nothing left to change.
    for (const ClassPtr& info : std::as_const(m_heldAdding))
        appendNew(info);
    for (const ClassPtr& edited : std::as_const(m_heldEdits))
        record(edited);
    m_heldAdding.clear();
    m_heldEdits.clear();
}

void SPWEditClassModel::holdTypedWork() {
    // These copy the pointers, so the held entries are the very objects being typed into, and
    // their texts survive the resetLists that starts the refetch.
    m_heldAdding = m_addingList;
    m_heldEdits = m_editList;
}

SPWEditClassModel::ClassPtr SPWEditClassModel::shownFor(const ClassPtr& listed) const {
    // Only Editing substitutes; List shows the fetched object even when an edit is recorded.
    if (m_editMode == Editing) {
        for (const ClassPtr& edited : m_editList) {
            if (sameId(edited, listed))
                return edited;
        }
    }
    return listed;
}

bool SPWEditClassModel::isExisting(const ClassPtr& info) const {
    return std::any_of(m_classesList.begin(), m_classesList.end(),
                       [&](const ClassPtr& listed) { return sameId(listed, info); });
}

void SPWEditClassModel::appendNew(const ClassPtr& info) {
    // Duplicates are found by identity, so appending a class twice leaves one entry.
    if (info && !m_addingList.contains(info))
        m_addingList.append(info);
}

void SPWEditClassModel::record(const ClassPtr& info) {
    // A class missing from the fetched list by id, such as a new class or the open row's class, is
    // ignored. An existing class keeps one entry, moved to the end: edits of A, B, then A again
    // leave [B, A].
    if (!isExisting(info))
        return;
    m_editList.removeIf([&](const ClassPtr& edited) { return sameId(edited, info); });
    m_editList.append(info);
}

bool SPWEditClassModel::checkOpenRow() {
    // Both name and grade must be usable; a half-filled open row stays open.
    if (!m_editingClass || !isUsable(m_editingClass->name()) || !isUsable(m_editingClass->grade()))
        return false;
    appendNew(m_editingClass);
    // Cleared as it joins: the row's next completion can never add it a second time.
    m_editingClass.reset();
    m_showAddButton = true;
    return true;
}

bool SPWEditClassModel::gradeChanged(const ClassPtr& info, const QString& grade) {
    if (!info)
        return false;
    info->setGrade(grade);
    record(info);
    // checkOpenRow runs after every grade change from any row, so the open row closes as soon as
    // its own class is complete.
    return checkOpenRow();
}

bool SPWEditClassModel::nameConfirmed(const ClassPtr& info, const QString& name) {
    if (!info)
        return false;
    info->setName(name);
    record(info);
    return checkOpenRow();
}

bool SPWEditClassModel::nameEditEnded(const ClassPtr& info, const QString& name,
                                      const QString& shownYear) {
    if (!info)
        return false;
    if (m_editMode == Adding) {
        if (info == m_editingClass) {
            // A name alone already makes a class of the open row; an empty one does not.
            if (name.isEmpty())
                return false;
            info->setName(name);
            appendNew(info);
            m_editingClass.reset();
            m_showAddButton = true;
            return true;
        }
        // Renames a class already in the adding list; any other class is left unchanged.
        if (m_addingList.contains(info))
            info->setName(name);
        return false;
    }
    if (m_editMode == Editing) {
        // Editing writes both the typed name and the shown year into the class, an empty year
        // clearing the grade. record keeps it only if it exists on the server.
        info->setName(name);
        info->setGrade(shownYear.isEmpty() ? std::nullopt : std::optional<QString>(shownYear));
        record(info);
    }
    return false;
}

void SPWEditClassModel::tapAddRow() {
    m_showAddButton = false;
}

bool SPWEditClassModel::removeNew(const ClassPtr& info) {
    // removeOne compares by identity. The result is false for null or for a class not in the
    // adding list, and the caller then treats the class as an existing one.
    return info && m_addingList.removeOne(info);
}

std::optional<IndexPath> SPWEditClassModel::removeExisting(const ClassPtr& info) {
    if (!info)
        return std::nullopt;
    // The class itself, or the same class fetched again since the request was sent.
    ClassPtr listed;
    for (const ClassPtr& candidate : std::as_const(m_classesList)) {
        if (candidate == info || sameId(candidate, info)) {
            listed = candidate;
            break;
        }
    }
    // The index is taken before the class leaves the list, so it points at the row still on
    // screen. In Editing that row may show the recorded edit rather than the listed object, hence
    // shownFor.
    const std::optional<IndexPath> shown = indexPathOf(shownFor(listed));
    if (listed)
        m_classesList.removeOne(listed);
    // An edit of a class that is gone must not travel in the next batch.
    m_editList.removeIf(
        [&](const ClassPtr& edited) { return edited == info || sameId(edited, info); });
    // The result is nullopt when nothing matched, and also when the matched class has no row in
    // section 0 of the current rows.
    return listed ? shown : std::nullopt;
}

bool SPWEditClassModel::openRowNameTooLong(const QString& name) const {
    return GetStringCharSize(name) > MaxNameSize;
}

void SPWEditClassModel::startEditing() {
    m_editMode = Editing;
    m_showAddButton = true;
}

SPWEditClassModel::Finish SPWEditClassModel::finish(const std::optional<OpenRowTexts>& openRow) {
    // The open-row checks apply only when texts were passed and the row is shown. With a class
    // already added, an open row left fully empty still stops at the first check with the year
    // toast. With none added, an empty row passes all four checks and adds nothing.
    if (openRow && isOpenRowShown()) {
        const bool noYear = openRow->year.isEmpty();
        const bool noName = openRow->name.isEmpty();
        if (!m_addingList.isEmpty() && noYear)
            return {QStringLiteral("请选择学年"), std::nullopt};
        if (!m_addingList.isEmpty() && noName)
            return {QStringLiteral("请输入班级名称"), std::nullopt};
        if (noYear && !noName)
            return {QStringLiteral("请选择一个年份"), std::nullopt};
        if (noName && !noYear)
            return {QStringLiteral("请输入班级名称"), std::nullopt};
        // An untouched open row adds nothing.
        if (!noYear && !noName) {
            const ClassPtr info = ensureEditingClass();
            info->setGrade(openRow->year);
            info->setName(openRow->name);
            appendNew(info);
            m_editingClass.reset();
            m_showAddButton = true;
        }
    }
    // Each new class needs a usable name within MaxNameSize and a usable year; the first class
    // that fails decides the toast.
    for (const ClassPtr& info : std::as_const(m_addingList)) {
        if (!isUsable(info->name()))
            return {QStringLiteral("请输入班级名称"), std::nullopt};
        if (GetStringCharSize(*info->name()) > MaxNameSize)
            return {QStringLiteral("班级名称最多6个字"), std::nullopt};
        // A class named before its year was chosen cannot be created without one.
        if (!isUsable(info->grade()))
            return {QStringLiteral("请选择学年"), std::nullopt};
    }
    // Edits of existing classes are checked for the name only.
    for (const ClassPtr& info : std::as_const(m_editList)) {
        if (!isUsable(info->name()))
            return {QStringLiteral("请输入班级名称"), std::nullopt};
        if (GetStringCharSize(*info->name()) > MaxNameSize)
            return {QStringLiteral("班级名称最多6个字"), std::nullopt};
    }
    // Adding with nothing entered sends nothing.
    if (m_editMode == Adding && m_addingList.isEmpty())
        return {QStringLiteral("请输入班级名称"), std::nullopt};
    // An empty toast alongside the batch text from classListText marks success.
    return {QString(), SPWCreateClassHandler::classListText(m_addingList, m_editList)};
}

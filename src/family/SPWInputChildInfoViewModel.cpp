/*
 * Holds the child form's decisions as plain state. The screen builds the model with the ids it was
 * opened with, passes it the fetched child through childLoaded, and turns each press (edit,
 * action, switch confirmation, a finished save or creation) into a Next that names one step for
 * the screen to perform. The mode follows from whether a valid child id was given. The right to
 * edit, the right bar button and the action title are all read from the stored child and the
 * flags. saved writes what was sent back into the stored child, so the held info follows each
 * update.
 */
#include "family/SPWInputChildInfoViewModel.h"

#include "common/SPWUtilities.h"
#include "platform/foundation/Values.h"

#include <QTimeZone>

namespace {
// A string value is returned as it is. Any other JSON value, including an absent key, goes to
// SPWUtilities::idString, which decides what text, if any, comes back.
OptionalString text(const QJsonObject& info, const QString& key) {
    const QJsonValue value = info.value(key);
    if (value.isString())
        return value.toString();
    return SPWUtilities::idString(value);
}

// The birthday as the form reads it: whole or fractional seconds, as a text or a number; an
// empty or "(null)" value is no date.
std::optional<QDateTime> birthdayOf(const QJsonObject& info) {
    // A missing key reads as an undefined value, which falls to the last branch and means no date.
    const QJsonValue value = info.value(QStringLiteral("birthday"));
    double seconds = 0;
    // A number keeps its fraction. For example, 1500000000.5 becomes 1500000000500 ms below.
    if (value.isDouble()) {
        seconds = value.toDouble();
    } else if (value.isString() && !value.toString().isEmpty() &&
               value.toString() != QLatin1String("(null)")) {
        bool ok = false;
        seconds = value.toString().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The value is converted at millisecond precision and pinned to UTC, so the moment does not
    // depend on the device's zone. The qint64 cast truncates toward zero.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), QTimeZone::utc());
}
} // namespace

// A child id that fails isValidString is dropped, which puts the model in Create mode. The other
// arguments are kept as given for the re-link and edit checks.
SPWInputChildInfoViewModel::SPWInputChildInfoViewModel(const OptionalString& childId,
                                                       const OptionalString& propStatus,
                                                       bool isCurrent,
                                                       const OptionalString& propParentId,
                                                       const OptionalString& uid)
    : m_childId(SPWUtilities::isValidString(childId) ? childId : std::nullopt)
    , m_propStatus(propStatus)
    , m_isCurrent(isCurrent)
    , m_propParentId(propParentId)
    , m_uid(uid) {
}

// Every Next starts here with empty text, id and values, so callers fill only what their step
// reads.
SPWInputChildInfoViewModel::Next SPWInputChildInfoViewModel::make(Step step) {
    Next next;
    next.step = step;
    return next;
}

// The current child always re-links. Otherwise all three must hold: a status that reads as the
// integer 3, a known uid, and a prop parent id equal to it. A missing status or uid gives false.
bool SPWInputChildInfoViewModel::isReLinkMode() const {
    if (m_isCurrent)
        return true;
    return m_propStatus && ::Values::integerValue(QStringView(*m_propStatus)) == 3 && m_uid &&
           m_propParentId == m_uid;
}

QString SPWInputChildInfoViewModel::title() const {
    return mode() == Mode::Show ? QStringLiteral("孩子详情") : QStringLiteral("添加孩子");
}

// Re-link is checked before Show, so the current child gets the re-link title even though it is
// shown. In Create mode nothing is returned.
OptionalString SPWInputChildInfoViewModel::actionTitle() const {
    if (isReLinkMode())
        return QStringLiteral("重新关联班级");
    if (mode() == Mode::Show)
        return QStringLiteral("设置为当前孩子");
    return std::nullopt;
}

// Nothing is editable until childLoaded has run, which also covers a failed fetch. After that, the
// child's parentId matching a valid uid grants the right; otherwise the relation field, read as an
// integer, must be 1 or 2.
bool SPWInputChildInfoViewModel::canEdit() const {
    if (!m_loaded)
        return false;
    const OptionalString parentId = text(m_childInfo, QStringLiteral("parentId"));
    if (SPWUtilities::isValidString(m_uid) && parentId == m_uid)
        return true;
    const qint64 relation = ::Values::integerValue(m_childInfo.value(QStringLiteral("relation")));
    return relation == 1 || relation == 2;
}

// There is no button while creating or without the right to edit. Otherwise it flips between Edit
// and Done with m_editing.
SPWInputChildInfoViewModel::RightButton SPWInputChildInfoViewModel::rightButton() const {
    if (mode() == Mode::Create || !canEdit())
        return RightButton::None;
    return m_editing ? RightButton::Done : RightButton::Edit;
}

// Replaces the whole stored child and marks it loaded. A later call overwrites anything saved
// written in meanwhile.
void SPWInputChildInfoViewModel::childLoaded(const QJsonObject& childInfo) {
    m_childInfo = childInfo;
    m_loaded = true;
}

// Each field is read with text(), and absent keys leave the optional empty. headIcon is never read
// here, so values built from a loaded child carry no picture.
SPWInputChildInfoViewModel::Values SPWInputChildInfoViewModel::valuesOf(const QJsonObject& info) {
    Values values;
    values.childName = text(info, QStringLiteral("childName"));
    values.aliasName = text(info, QStringLiteral("aliasName"));
    values.gender = text(info, QStringLiteral("gender"));
    values.birthday = birthdayOf(info);
    values.foodProhibited = text(info, QStringLiteral("foodProhibited"));
    values.relationId = text(info, QStringLiteral("relation"));
    return values;
}

// A held code always wins. In Show mode nothing else is used, so an empty held code stays empty.
// Only in Create mode, with no code and a non-empty shown text, is the text mapped: "女" gives "2"
// and any other text gives "1".
OptionalString SPWInputChildInfoViewModel::genderToSend(const OptionalString& held,
                                                        const QString& shown) const {
    if (held || mode() == Mode::Show || shown.isEmpty())
        return held;
    return shown == QStringLiteral("女") ? QStringLiteral("2") : QStringLiteral("1");
}

// The first press with the right to edit enters editing and hides the action button. A second
// press asks to save the form. m_childId is present there because rightButton is None in Create
// mode.
SPWInputChildInfoViewModel::Next SPWInputChildInfoViewModel::editPressed(const Values& form) {
    if (rightButton() == RightButton::None)
        return make(Step::None);
    if (!m_editing) {
        m_editing = true;
        m_actionHidden = true;
        return make(Step::Reload);
    }
    Next next = make(Step::Save);
    next.childId = *m_childId;
    next.values = form;
    return next;
}

SPWInputChildInfoViewModel::Next SPWInputChildInfoViewModel::saved(const Values& sent) {
    m_editing = false;
    // The current child's button stays as it was (hidden once edited).
    if (!m_isCurrent)
        m_actionHidden = false;
    // What was sent is what the child now is, so a second save compares with it.
    const auto write = [this](const QString& key, const OptionalString& value) {
        // Empty values leave the stored field untouched, so a field not sent keeps its loaded
        // value.
        if (value)
            m_childInfo.insert(key, *value);
    };
    write(QStringLiteral("childName"), sent.childName);
    write(QStringLiteral("aliasName"), sent.aliasName);
    write(QStringLiteral("gender"), sent.gender);
    write(QStringLiteral("foodProhibited"), sent.foodProhibited);
    write(QStringLiteral("relation"), sent.relationId);
    write(QStringLiteral("headIcon"), sent.headIcon);
    // The birthday is stored as a text of whole seconds, a form birthdayOf reads back. A date at
    // 1500000000.7 s is stored as "1500000000".
    if (sent.birthday)
        m_childInfo.insert(QStringLiteral("birthday"),
                           QString::number(sent.birthday->toSecsSinceEpoch()));
    return make(Step::Reload);
}

// The checks run in order: re-link first, then the switch alert in Show mode, then the creation
// form's required fields.
SPWInputChildInfoViewModel::Next
SPWInputChildInfoViewModel::actionPressed(const Values& form) const {
    if (isReLinkMode()) {
        Next next = make(Step::ReLink);
        next.childId = m_childId.value_or(QString());
        return next;
    }
    if (mode() == Mode::Show)
        return make(Step::SwitchAlert);
    Next toast = make(Step::Toast);
    if (form.childName.value_or(QString()).isEmpty())
        toast.text = QStringLiteral("请输入名字");
    // The gender the field shows; it has one from the start.
    else if (!form.gender)
        toast.text = QStringLiteral("请选择性别");
    else if (!form.birthday)
        toast.text = QStringLiteral("请选择生日");
    else if (!form.relationId)
        toast.text = QStringLiteral("请选择您与孩子的关系");
    // The else-if chain keeps only the first failing check. With both name and birthday empty,
    // only the name toast is shown.
    if (!toast.text.isEmpty())
        return toast;
    Next next = make(Step::Save);
    next.values = form;
    return next;
}

// In Create mode the id would be empty, since m_childId falls back to an empty text.
SPWInputChildInfoViewModel::Next SPWInputChildInfoViewModel::switchConfirmed() const {
    Next next = make(Step::Switch);
    next.childId = m_childId.value_or(QString());
    return next;
}

SPWInputChildInfoViewModel::Next SPWInputChildInfoViewModel::switched() const {
    return make(Step::PopToRoot);
}

// The caller decides whether the children list lies below; the model only picks the step.
SPWInputChildInfoViewModel::Next SPWInputChildInfoViewModel::created(bool childListBelow) const {
    return make(childListBelow ? Step::PopToChildList : Step::EnterHome);
}

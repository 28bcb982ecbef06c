/*
 * Base of the push settings screens: a two-section table whose rows are built once in viewDidLoad
 * and handed out as they are, never dequeued. Section 0 shows the system's notification permission
 * read-only; section 1 has one switch row per kind the subclass lists in pushKinds(). Each
 * appearance rereads the permission and fetches the server's settings, after which the subclass's
 * updateView() sets its switches through updateSwitches(). Toggling a switch sends its kind's
 * type, carried as the switch's tag, together with the new state.
 */
#include "family/SPWPushViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWUtilities.h"
#include "models/handlers/SPWPushConfHandler.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonObject>

namespace {
// Every row is 50 tall. A switch is 31 tall and sits (50 - 31) / 2 = 9 below the row's top.
constexpr qreal RowHeight = 50;
constexpr qreal HeaderHeight = 15;

// A white row with its title; what sits on its right is the caller's.
TableViewCell* makeRow(const QString& title, bool divider, QWidget* parent) {
    const int width = int(ScreenMetrics::size().width());
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    // The row is created hidden. cellForRow hands this same widget to the table every time.
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    auto* label = new Label(title, cell);
    label->setFont(SPWFormPage::font(16));
    label->setTextColor(SPWFormPage::textColor());
    // The title leaves 120 points on the right for whatever the row's control is.
    label->setGeometry(16, 0, width - 120, int(RowHeight));
    if (divider) {
        auto* line = new QWidget(cell);
        ViewGeometry::setBackgroundColor(line, SPWDividerGrey);
        // A half-point line along the row's bottom edge, running from the title's inset to the
        // screen's right edge.
        ViewGeometry::setFrame(line, QRectF(16, RowHeight - 0.5, width - 16, 0.5));
    }
    return cell;
}
} // namespace

SPWPushViewController::SPWPushViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("推送设置"));
}

void SPWPushViewController::viewDidLoad() {
    TableView* table = tableView();
    // The selection of a row means nothing here: the switches take the taps.
    table->setAllowsSelection(false);
    table->setTableFooterView(new QWidget);
    const int width = table->width();

    TableViewCell* permission =
        makeRow(QStringLiteral("接收新消息通知"), false, table->contentView());
    permission->setObjectName(QStringLiteral("permissionRow"));
    m_pushSwitchLabel = new Label(permission);
    m_pushSwitchLabel->setObjectName(QStringLiteral("pushSwitchLabel"));
    m_pushSwitchLabel->setFont(SPWFormPage::font(15));
    m_pushSwitchLabel->setTextColor(SPWFormPage::hintColor());
    m_pushSwitchLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned in a 100-point box that ends 16 from the table's right edge.
    m_pushSwitchLabel->setGeometry(width - 116, 0, 100, int(RowHeight));
    m_permissionCells.append(permission);

    const QList<PushKind> kinds = pushKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const PushKind& kind = kinds.at(i);
        // Every row but the last gets a divider: with five kinds, the first four.
        TableViewCell* cell = makeRow(kind.title, i + 1 < kinds.size(), table->contentView());
        cell->setObjectName(QStringLiteral("pushRow%1").arg(kind.type));
        auto* control = new Switch(cell);
        control->setObjectName(QStringLiteral("pushSwitch%1").arg(kind.type));
        control->setGeometry(width - 16 - 51, int(RowHeight - 31) / 2, 51, 31);
        // The tag carries the kind's server type. switchAction and updateSwitches both read it
        // back.
        ViewGeometry::setTag(control, kind.type);
        connect(control, &Switch::valueChanged, this, [this, control] { switchAction(control); });
        *kind.outlet = control;
        m_switchCells.append(cell);
    }

    // One grey header per section, matching numberOfSections' fixed 2.
    for (int section = 0; section < 2; ++section) {
        auto* header = new QWidget(table->contentView());
        header->hide();
        ViewGeometry::setBackgroundColor(header, SPWPageGrey);
        m_headers.append(header);
    }
}

void SPWPushViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    readNotificationPermission();
    getPushConfig();
}

void SPWPushViewController::readNotificationPermission() {
    const RemoteNotifications& system = RemoteNotifications::instance();
    // The system version test on "8.0" chooses which query is asked. Any allowed type at all shows
    // the permission as on.
    const RemoteNotifications::Types allowed = SPWUtilities::isVersionSupport(QStringLiteral("8.0"))
                                                   ? system.currentUserNotificationTypes()
                                                   : system.enabledRemoteNotificationTypes();
    m_pushSwitchLabel->setText(allowed ? QStringLiteral("已开启") : QStringLiteral("已关闭"));
}

QList<Switch*> SPWPushViewController::switches() const {
    QList<Switch*> all;
    // Destroyed cells are skipped. For each live cell, findChild's result is appended as it is.
    for (const QPointer<TableViewCell>& cell : m_switchCells) {
        if (cell)
            all.append(cell->findChild<Switch*>());
    }
    return all;
}

void SPWPushViewController::getPushConfig() {
    auto handler = std::make_shared<SPWPushConfHandler>();
    handler->setupGetPushConfig();
    spw_send(this, handler, {.success = [this](const QVariant& result) {
                 // A result that yields no array leaves an empty list, and then updateView changes
                 // no switch.
                 m_pushConfig = resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                 tableView()->reloadData();
                 // The switches are set only after the reload, from the list just stored.
                 updateView();
             }});
}

void SPWPushViewController::switchAction(Switch* sender) {
    auto handler = std::make_shared<SPWPushConfHandler>();
    // The type sent is the tag set in viewDidLoad; the state sent is the one the user just gave.
    handler->setupPushConfWithType(ViewGeometry::tag(sender), sender->isOn());
    // The switch keeps the position the user gave it, even when the server refused, until the
    // next appearance reads the server's settings again.
    spw_send(this, handler,
             {.success = [this](const QVariant&) { tableView()->reloadData(); },
              .failure =
                  [this](const Error& error) {
                      spw_showToastMessage(error.localizedDescription(), this);
                      tableView()->reloadData();
                  }});
}

void SPWPushViewController::updateSwitches(const QList<Switch*>& switches) {
    // Each entry sets every listed switch whose tag equals its type. When two entries share a type
    // the later one wins, and a switch whose type never appears keeps its position.
    for (const QJsonValue& entry : std::as_const(m_pushConfig)) {
        const QJsonObject kind = entry.toObject();
        const qint64 type = Values::integerValue(kind.value(QStringLiteral("type")));
        for (Switch* control : switches) {
            // Null guarded switches are skipped.
            if (control && ViewGeometry::tag(control) == type)
                control->setOn(Values::truthValue(kind.value(QStringLiteral("isOpen"))), false);
        }
    }
}

int SPWPushViewController::numberOfSections(TableView*) {
    return 2;
}

int SPWPushViewController::numberOfRows(TableView*, int section) {
    // Section 0 holds the single permission row, section 1 the switch rows.
    return int(section == 0 ? m_permissionCells.size() : m_switchCells.size());
}

TableViewCell* SPWPushViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // For a row out of range, value() returns a null pointer rather than failing.
    return indexPath.section == 0 ? m_permissionCells.value(indexPath.row)
                                  : m_switchCells.value(indexPath.row);
}

qreal SPWPushViewController::heightForRow(TableView*, const IndexPath&) {
    return RowHeight;
}

qreal SPWPushViewController::heightForHeader(TableView*, int) {
    return HeaderHeight;
}

QWidget* SPWPushViewController::viewForHeader(TableView*, int section) {
    // The same holds for headers: a section without one gets nullptr.
    return m_headers.value(section);
}

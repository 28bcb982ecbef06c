/*
 * Edits an existing school's record in a card table: name, region, address, telephone and three
 * name-and-phone contacts. It saves through the same create-school request the creation screen
 * uses. configView fills the fields from the shared SPWSchoolInfo. A save first refuses without
 * that record, then requires a name and a phone, and collects everything into one SchoolEdit. That
 * edit is sent with the record's own public-phone flag and, on success, written back into the
 * shared record before the screen pops. A keyboard cover over the table calls HiddenKeyBoard
 * through its first callback.
 */
#include "account/SPWEditSchoolViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWCreateSchoolHandler.h"
#include "platform/foundation/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWFormCardCell.h"
#include "widgets/SPWKeyboardCover.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

namespace {
constexpr int GapHeight = 15;

// What the form shows of a school text that may be missing.
QString shown(const std::optional<QString>& value) {
    // A missing value shows as an empty field, which a save then sends back as an empty string.
    return value.value_or(QString());
}

// The details one save sends, and what the school record takes from them once saved.
struct SchoolEdit {
    QString name;
    QString phoneNum;
    QString address;
    QString financialName;
    QString financialPhone;
    QString doctorName;
    QString doctorPhone;
    QString busName;
    QString busPhone;
    // Only a region picked on the screen.
    std::optional<SPWCityManager::RegionIds> region;

    // Region ids are written only when a region was picked, so a save without picking keeps the
    // record's ids. Every text is overwritten, including empty ones.
    void applyTo(SPWSchoolInfo& school) const {
        school.setName(name);
        school.setPhoneNum(phoneNum);
        school.setAddress(address);
        if (region) {
            school.setProvinceId(region->provinceId);
            school.setCityId(region->cityId);
            school.setAreaId(region->areaId);
        }
        school.setFinancialName(financialName);
        school.setFinancialPhone(financialPhone);
        school.setDoctorName(doctorName);
        school.setDoctorPhone(doctorPhone);
        school.setSchoolBusManagerName(busName);
        school.setSchoolBusManagerPhone(busPhone);
    }
};

// A picked region that lacks a city or a county leaves none behind: the old one belonged to
// another region.
std::optional<QString> orCleared(const std::optional<QString>& id) {
    // For example, a picked city with no county gives an empty area id rather than an unset one,
    // so the previous county's id is replaced.
    return id ? id : std::optional<QString>(QString());
}
} // namespace

SPWEditSchoolViewController::SPWEditSchoolViewController(QObject* parent)
    : SPWSchoolFormViewController(parent) {
    setTitle(QStringLiteral("我的幼儿园"));
    QPointer<SPWEditSchoolViewController> self(this);
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("保存"), [self] {
            if (self)
                self->saveAction();
        }));
}

SPWEditSchoolViewController::~SPWEditSchoolViewController() = default;

void SPWEditSchoolViewController::viewDidLoad() {
    buildCells();
    configView();
    // Guarded pointer, because the cover's callback may run after the screen is gone.
    QPointer<SPWEditSchoolViewController> self(this);
    m_clearView = new SPWKeyboardCover(
        tableView(), view(),
        [self] {
            if (self)
                self->HiddenKeyBoard();
        },
        [](qreal height) {
            // Logs the height the cover reports, to six decimals.
            SPWLogConsole(QStringLiteral("hight_hitht:%1").arg(height, 0, 'f', 6));
        });
}

void SPWEditSchoolViewController::buildCells() {
    // Four rows, in on-screen order: name, region, address and phone.
    SPWFormCardCell* school = newCard(4);
    m_schoolNameTextField =
        addField(school, QStringLiteral("garden-name"), QStringLiteral("幼儿园名称"),
                 QStringLiteral("schoolNameTextField"));
    addRegionField(school, QStringLiteral("所在地区"));
    m_addressTextField = addField(school, QStringLiteral("garden-address"),
                                  QStringLiteral("详细地址"), QStringLiteral("addressTextField"));
    m_phoneTextField =
        addPhoneField(school, QStringLiteral("固定电话"), QStringLiteral("phoneTextField"));
    addCard(school);

    // The contacts: a card each, a name and a phone.
    struct Contact {
        QString icon;
        QString namePlaceholder;
        QString nameField;
        QString phonePlaceholder;
        QString phoneField;
        // Pointers to the member slots, so the loop below fills each member directly.
        QPointer<SPWTextField>* name;
        QPointer<SPWTextField>* phone;
    };
    const Contact contacts[] = {
        {QStringLiteral("contact-finance"), QStringLiteral("财务负责人"),
         QStringLiteral("financialNameTextField"), QStringLiteral("财务电话"),
         QStringLiteral("financialPhoneTextField"), &m_financialNameTextField,
         &m_financialPhoneTextField},
        {QStringLiteral("contact-doctor"), QStringLiteral("保健医生"),
         QStringLiteral("doctorNameTextField"), QStringLiteral("医生电话"),
         QStringLiteral("doctorPhoneTextField"), &m_doctorNameTextField, &m_doctorPhoneTextField},
        {QStringLiteral("contact-bus"), QStringLiteral("校车负责人"),
         QStringLiteral("schoolBusNameTextField"), QStringLiteral("校车负责人电话"),
         QStringLiteral("schoolBusPhoneTextField"), &m_schoolBusNameTextField,
         &m_schoolBusPhoneTextField},
    };
    // Each contact becomes its own two-row card, in array order: finance, doctor, bus.
    for (const Contact& contact : contacts) {
        SPWFormCardCell* card = newCard(2);
        *contact.name = addField(card, contact.icon, contact.namePlaceholder, contact.nameField);
        *contact.phone = addPhoneField(card, contact.phonePlaceholder, contact.phoneField);
        addCard(card);
    }
}

void SPWEditSchoolViewController::configView() {
    // With no record the fields stay empty, and saveAction refuses to send in that case.
    if (!m_schoolInfo)
        return;
    const SPWSchoolInfo& school = *m_schoolInfo;
    m_schoolNameTextField->setText(shown(school.name()));
    m_phoneTextField->setText(shown(school.phoneNum()));
    m_addressTextField->setText(shown(school.address()));
    m_financialNameTextField->setText(shown(school.financialName()));
    m_financialPhoneTextField->setText(shown(school.financialPhone()));
    m_doctorNameTextField->setText(shown(school.doctorName()));
    m_doctorPhoneTextField->setText(shown(school.doctorPhone()));
    m_schoolBusNameTextField->setText(shown(school.schoolBusManagerName()));
    m_schoolBusPhoneTextField->setText(shown(school.schoolBusManagerPhone()));
    // The region field shows names looked up from the record's three ids.
    cityTextField()->setText(SPWCityManager::sharedInstance()->addressNameWithProvinceId(
        school.provinceId(), school.cityId(), school.areaId()));
}

qreal SPWEditSchoolViewController::heightForHeader(TableView*, int section) {
    // Sections 0 and 1 get a 15-point grey gap above them; later sections get none, in step with
    // makeHeader.
    return section <= 1 ? GapHeight : 0;
}

QWidget* SPWEditSchoolViewController::makeHeader(TableView* tableView, int section) {
    if (section > 1)
        return nullptr;
    auto* gap = new QWidget;
    gap->resize(tableView->width(), GapHeight);
    gap->setAutoFillBackground(true);
    QPalette palette = gap->palette();
    palette.setColor(QPalette::Window, SPWPageGrey);
    gap->setPalette(palette);
    return gap;
}

void SPWEditSchoolViewController::HiddenKeyBoard() {
    // Hides the cover, then resigns the focused field only if it lies inside this screen's view.
    if (m_clearView && m_clearView->isVisible())
        m_clearView->hide();
    if (TextField* editing = TextField::firstResponder(); editing && view()->isAncestorOf(editing))
        editing->resign();
}

bool SPWEditSchoolViewController::shouldBeginEditing(TextField* field) {
    if (field != cityTextField())
        return true;
    // The region is picked, never typed; the field being edited keeps its keyboard.
    pickRegion();
    return false;
}

bool SPWEditSchoolViewController::shouldReturn(TextField* field) {
    // Return always just closes the keyboard; no field here has a next field set.
    field->resign();
    return false;
}

void SPWEditSchoolViewController::saveAction() {
    // Without the school's record the form shows nothing of it, and a save would erase what the
    // form does not hold (address, contacts, the public-phone setting) on the server.
    if (!m_schoolInfo) {
        spw_showToastMessage(QStringLiteral("幼儿园信息未加载，请返回后重试"), this);
        return;
    }
    if (m_schoolNameTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入幼儿园名称"), this);
        return;
    }
    if (m_phoneTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入固定电话"), this);
        return;
    }
    updateSchoolInfo();
}

void SPWEditSchoolViewController::updateSchoolInfo() {
    // Ends editing and hides the cover before the fields are read.
    removeTapGesture(this);
    TextField::endEditing(view());
    if (m_clearView)
        m_clearView->hide();

    // What is sent is what the shared record takes once the server agrees.
    SchoolEdit edit;
    edit.name = m_schoolNameTextField->text();
    edit.phoneNum = m_phoneTextField->text();
    edit.address = m_addressTextField->text();
    edit.financialName = m_financialNameTextField->text();
    edit.financialPhone = m_financialPhoneTextField->text();
    edit.doctorName = m_doctorNameTextField->text();
    edit.doctorPhone = m_doctorPhoneTextField->text();
    edit.busName = m_schoolBusNameTextField->text();
    edit.busPhone = m_schoolBusPhoneTextField->text();
    // Region ids are filled only when a city was picked on this screen; otherwise neither the
    // handler nor the record gets new ids.
    if (selectedCity()) {
        const SPWCityManager::RegionIds region =
            SPWCityManager::regionIds(selectedCity(), selectedCounty());
        // The province is kept as returned, and a missing city or area becomes an empty string
        // through orCleared.
        edit.region = SPWCityManager::RegionIds{region.provinceId, orCleared(region.cityId),
                                                orCleared(region.areaId)};
    }

    auto handler = std::make_shared<SPWCreateSchoolHandler>();
    // The form has no public-phone box: the school keeps its setting.
    handler->setIsOpen(m_schoolInfo->isOpen());
    handler->setSchoolName(edit.name);
    handler->setPhoneNum(edit.phoneNum);
    handler->setAddress(edit.address);
    handler->setFinancialName(edit.financialName);
    handler->setFinancialPhone(edit.financialPhone);
    handler->setDoctorName(edit.doctorName);
    handler->setDoctorPhone(edit.doctorPhone);
    handler->setBusName(edit.busName);
    handler->setBusPhone(edit.busPhone);
    if (edit.region) {
        handler->setProvinceId(edit.region->provinceId);
        handler->setCityID(edit.region->cityId);
        handler->setAreaId(edit.region->areaId);
    }
    handler->setupCreateSchool();
    spw_send(this, handler,
             {// The server has the new details: the shared record follows, screen or not.
              .modelWork =
                  [shared = m_schoolInfo, edit](const QVariant&) {
                      if (shared)
                          edit.applyTo(*shared);
                  },
              .success =
                  [this](const QVariant&) {
                      // Pops only while the screen is still in a navigation stack.
                      if (NavigationController* navigation = navigationController())
                          navigation->popViewController(true);
                  }});
}

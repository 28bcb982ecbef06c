#include "account/SPWEditSchoolViewController.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWCreateSchoolHandler.h"
#include "platform/foundation/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWFormCardCell.h"
#include "widgets/SPWKeyboardCover.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

#include <QLabel>

namespace {
constexpr int SectionCount = 4;
constexpr int GapHeight = 15;

// What the form shows of a school text that may be missing.
QString shown(const std::optional<QString>& value) {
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
    return id ? id : std::optional<QString>(QString());
}
} // namespace

SPWEditSchoolViewController::SPWEditSchoolViewController(QObject* parent)
    : TableViewController(parent) {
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
    QPointer<SPWEditSchoolViewController> self(this);
    m_clearView = new SPWKeyboardCover(
        tableView(), view(),
        [self] {
            if (self)
                self->HiddenKeyBoard();
        },
        [](qreal height) {
            SPWLogConsole(QStringLiteral("hight_hitht:%1").arg(height, 0, 'f', 6));
        });
}

void SPWEditSchoolViewController::buildCells() {
    QWidget* content = tableView()->contentView();
    auto field = [this](SPWFormCardCell* cell, const QString& icon, const QString& placeholder,
                        const QString& name, int reserve = 0) {
        SPWTextField* made = cell->builder().addField<SPWTextField>(icon, placeholder, reserve);
        made->setObjectName(name);
        made->setDelegate(this);
        return made;
    };

    auto* school = new SPWFormCardCell(4, content);
    m_schoolNameTextField =
        field(school, QStringLiteral("garden-name"), QStringLiteral("幼儿园名称"),
              QStringLiteral("schoolNameTextField"));
    m_cityTextField = field(school, QStringLiteral("garden-region"), QStringLiteral("所在地区"),
                            QStringLiteral("cityTextField"), 18);
    auto* arrow = school->builder().addAccessory<QLabel>(10);
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(10, 16)));
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_addressTextField = field(school, QStringLiteral("garden-address"), QStringLiteral("详细地址"),
                               QStringLiteral("addressTextField"));
    m_phoneTextField = field(school, QStringLiteral("login-phone"), QStringLiteral("固定电话"),
                             QStringLiteral("phoneTextField"));

    auto* finance = new SPWFormCardCell(2, content);
    m_financialNameTextField =
        field(finance, QStringLiteral("contact-finance"), QStringLiteral("财务负责人"),
              QStringLiteral("financialNameTextField"));
    m_financialPhoneTextField =
        field(finance, QStringLiteral("login-phone"), QStringLiteral("财务电话"),
              QStringLiteral("financialPhoneTextField"));
    auto* doctor = new SPWFormCardCell(2, content);
    m_doctorNameTextField =
        field(doctor, QStringLiteral("contact-doctor"), QStringLiteral("保健医生"),
              QStringLiteral("doctorNameTextField"));
    m_doctorPhoneTextField =
        field(doctor, QStringLiteral("login-phone"), QStringLiteral("医生电话"),
              QStringLiteral("doctorPhoneTextField"));
    auto* bus = new SPWFormCardCell(2, content);
    m_schoolBusNameTextField =
        field(bus, QStringLiteral("contact-bus"), QStringLiteral("校车负责人"),
              QStringLiteral("schoolBusNameTextField"));
    m_schoolBusPhoneTextField =
        field(bus, QStringLiteral("login-phone"), QStringLiteral("校车负责人电话"),
              QStringLiteral("schoolBusPhoneTextField"));
    for (SPWTextField* phone : {m_phoneTextField.data(), m_financialPhoneTextField.data(),
                                m_doctorPhoneTextField.data(), m_schoolBusPhoneTextField.data()})
        phone->setKeyboardType(TextField::KeyboardType::PhonePad);

    m_cells = {school, finance, doctor, bus};
    for (const QPointer<TableViewCell>& cell : std::as_const(m_cells))
        m_cellHeights.append(static_cast<SPWFormCardCell*>(cell.data())->height());
}

void SPWEditSchoolViewController::configView() {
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
    m_cityTextField->setText(SPWCityManager::sharedInstance()->addressNameWithProvinceId(
        school.provinceId(), school.cityId(), school.areaId()));
}

int SPWEditSchoolViewController::numberOfSections(TableView*) {
    return SectionCount;
}

int SPWEditSchoolViewController::numberOfRows(TableView*, int) {
    return 1;
}

TableViewCell* SPWEditSchoolViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    return m_cells.value(indexPath.section);
}

qreal SPWEditSchoolViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    return m_cellHeights.value(indexPath.section);
}

qreal SPWEditSchoolViewController::heightForHeader(TableView*, int section) {
    return section <= 1 ? GapHeight : 0;
}

QWidget* SPWEditSchoolViewController::viewForHeader(TableView* tableView, int section) {
    if (section > 1)
        return nullptr;
    if (QWidget* made = m_headers.value(section))
        return made;
    auto* gap = new QWidget;
    gap->resize(tableView->width(), GapHeight);
    gap->setAutoFillBackground(true);
    QPalette palette = gap->palette();
    palette.setColor(QPalette::Window, QColor(247, 248, 247));
    gap->setPalette(palette);
    m_headers.insert(section, gap);
    return gap;
}

void SPWEditSchoolViewController::HiddenKeyBoard() {
    if (m_clearView && m_clearView->isVisible())
        m_clearView->hide();
    if (TextField* editing = TextField::firstResponder(); editing && view()->isAncestorOf(editing))
        editing->resign();
}

bool SPWEditSchoolViewController::shouldBeginEditing(TextField* field) {
    if (field != m_cityTextField)
        return true;
    // The region is picked, never typed; the field being edited keeps its keyboard.
    QPointer<SPWEditSchoolViewController> self(this);
    SPWCityManager::sharedInstance()->selectCity(
        [self](const SPWCityManager::OptionalRegion& city,
               const SPWCityManager::OptionalRegion& county, const QString& text) {
            if (self)
                self->regionPicked(city, county, text);
        },
        view());
    return false;
}

void SPWEditSchoolViewController::didBeginEditing(TextField*) {
    addTapGesture(this);
}

bool SPWEditSchoolViewController::shouldReturn(TextField* field) {
    field->resign();
    return false;
}

void SPWEditSchoolViewController::regionPicked(const SPWCityManager::OptionalRegion& city,
                                               const SPWCityManager::OptionalRegion& county,
                                               const QString& text) {
    m_selectedCity = city;
    m_selectedCounty = county;
    m_cityTextField->setText(text);
}

void SPWEditSchoolViewController::saveAction() {
    if (m_schoolNameTextField->text().trimmed().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入幼儿园名称"), this);
        return;
    }
    if (m_phoneTextField->text().trimmed().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入固定电话"), this);
        return;
    }
    updateSchoolInfo();
}

void SPWEditSchoolViewController::updateSchoolInfo() {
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
    if (m_selectedCity) {
        const SPWCityManager::RegionIds region =
            SPWCityManager::regionIds(m_selectedCity, m_selectedCounty);
        edit.region = SPWCityManager::RegionIds{region.provinceId, orCleared(region.cityId),
                                                orCleared(region.areaId)};
    }

    auto handler = std::make_shared<SPWCreateSchoolHandler>();
    // The form has no public-phone box: the school keeps its setting.
    handler->setIsOpen(m_schoolInfo && m_schoolInfo->isOpen());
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
    spw_showProgress(this);

    QPointer<SPWEditSchoolViewController> weakSelf(this);
    const std::shared_ptr<SPWSchoolInfo> shared = m_schoolInfo;
    handler->setCompletionHandler(
        [weakSelf, shared, edit](const QVariant&, const OptionalError& error) {
            // The server has the new details: the shared record follows, screen or not.
            if (!error && shared)
                edit.applyTo(*shared);
            if (!weakSelf)
                return;
            spw_hideProgress(weakSelf);
            if (error) {
                spw_showToastMessage(error->localizedDescription(), weakSelf);
                return;
            }
            if (NavigationController* navigation = weakSelf->navigationController())
                navigation->popViewController(true);
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

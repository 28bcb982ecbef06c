#include "account/SPWCreateGardenViewController.h"

#include "account/SPWSelectIdentityViewController.h"
#include "app/BackBarButton.h"
#include "common/AppDelegateCalls.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWCreateSchoolHandler.h"
#include "platform/foundation/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "school/SPWEditClassViewController.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormCardCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

#include <QLabel>

namespace {
enum Section { SchoolSection, DirectorSection, FinishSection, SectionCount };

constexpr int HeaderHeight = 36;
constexpr int CheckRowHeight = 44;
constexpr int FinishCellHeight = 112;

const QString CheckedImage = QStringLiteral("gouxuan-conmmon");
const QString UncheckedImage = QStringLiteral("weigouxuan-conmmon");

QString sectionTitle(int section) {
    switch (section) {
    case SchoolSection:
        return QStringLiteral("幼儿园信息");
    case DirectorSection:
        return QStringLiteral("园长信息");
    default:
        return QString();
    }
}

bool isBlank(const TextField* field) {
    return !field || field->text().trimmed().isEmpty();
}
} // namespace

SPWCreateGardenViewController::SPWCreateGardenViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("创建幼儿园"));
    QPointer<SPWCreateGardenViewController> self(this);
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("跳过"), [self] {
            if (self)
                self->skipAction();
        }));
}

bool SPWCreateGardenViewController::isSetUpStep() const {
    AppDelegateCalls* app = AppDelegateCalls::shared();
    return (app && app->isRootViewControllerIsLogin()) || m_propChangeIdentify;
}

void SPWCreateGardenViewController::viewDidLoad() {
    TableView* table = tableView();
    buildCells();
    const bool setUpStep = isSetUpStep();
    if (setUpStep)
        showBackToMainViewButton(this);
    else
        navigationItem()->setRightBarButtonItem(nullptr);
    m_changeFlagView->setVisible(setUpStep);
    m_changeIdentifyView->setVisible(setUpStep);

    // The hint sits near the bottom of the first screenful and scrolls with the table.
    m_hintLabel =
        new Label(QStringLiteral("提示：幼儿园简介等附加信息请在后台添加"), table->contentView());
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setFont(SPWFormPage::font(10));
    m_hintLabel->setTextColor(QColor(153, 153, 153));
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->adjustSize();
    const QSizeF screen = ScreenMetrics::size();
    m_hintLabel->setGeometry(0, int(screen.height()) - 64 - m_hintLabel->height() - 30,
                             int(screen.width()), m_hintLabel->height());

    m_publicPhone = true;
    if (auto user = SPWSession::sharedInstance()->loggedInUser())
        m_leaderPhoneTextField->setText(user->cellNumber().value_or(QString()));
}

void SPWCreateGardenViewController::buildCells() {
    QWidget* content = tableView()->contentView();

    auto* school = new SPWFormCardCell(3, content);
    SPWFormPage& schoolForm = school->builder();
    m_gardenNameTextField = schoolForm.addField<SPWTextField>(QStringLiteral("garden-name"),
                                                              QStringLiteral("幼儿园名称"));
    m_gardenNameTextField->setObjectName(QStringLiteral("gardenNameTextField"));
    m_gardenPhoneTextField = schoolForm.addField<SPWTextField>(QStringLiteral("login-phone"),
                                                               QStringLiteral("幼儿园电话"));
    m_gardenPhoneTextField->setObjectName(QStringLiteral("gardenPhoneTextField"));
    m_gardenPhoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
    m_cityTextField = schoolForm.addField<SPWTextField>(QStringLiteral("garden-region"),
                                                        QStringLiteral("请选择所在地区"), 18);
    m_cityTextField->setObjectName(QStringLiteral("cityTextField"));
    auto* arrow = schoolForm.addAccessory<QLabel>(10);
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(10, 16)));
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* director = new SPWFormCardCell(2, content, CheckRowHeight + 8);
    SPWFormPage& directorForm = director->builder();
    m_leaderNameTextField = directorForm.addField<SPWTextField>(QStringLiteral("leader-name"),
                                                                QStringLiteral("园长姓名"));
    m_leaderNameTextField->setObjectName(QStringLiteral("leaderNameTextField"));
    m_leaderPhoneTextField = directorForm.addField<SPWTextField>(QStringLiteral("login-phone"),
                                                                 QStringLiteral("园长电话"));
    m_leaderPhoneTextField->setObjectName(QStringLiteral("leaderPhoneTextField"));
    m_leaderPhoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
    m_publicPhoneButton = new Button(director);
    m_publicPhoneButton->setObjectName(QStringLiteral("publicPhoneButton"));
    m_publicPhoneButton->setImage(ImageLibrary::pixmap(CheckedImage, QSizeF(20, 20)));
    m_publicPhoneButton->setTitle(QStringLiteral("公开园长电话，老师和家长可以看到"));
    m_publicPhoneButton->setTitleFont(SPWFormPage::font(14));
    m_publicPhoneButton->setTitleColor(SPWFormPage::hintColor());
    m_publicPhoneButton->setGeometry(SPWFormCardCell::Margin, director->card()->height() + 6, 250,
                                     CheckRowHeight - 8);

    auto* finish = new TableViewCell(TableViewCell::Style::Default, QString(), content);
    finish->hide();
    finish->resize(int(ScreenMetrics::size().width()), FinishCellHeight);
    SPWFormPage finishForm(finish);
    m_finishButton = finishForm.addMainButton(QStringLiteral("完  成"), SPWFormCardCell::Margin, 8);
    m_finishButton->setObjectName(QStringLiteral("finishButton"));
    // "不是园长？" and its link, centred as one line.
    const int width = finish->width();
    m_changeFlagView = new Label(QStringLiteral("不是园长？"), finish);
    m_changeFlagView->setObjectName(QStringLiteral("changeFlagView"));
    m_changeFlagView->setFont(SPWFormPage::font(14));
    m_changeFlagView->setTextColor(SPWFormPage::hintColor());
    m_changeFlagView->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_changeFlagView->setGeometry(0, 66, width / 2 - 2, 30);
    m_changeIdentifyView = new QWidget(finish);
    m_changeIdentifyView->setObjectName(QStringLiteral("changeIdentifyView"));
    m_changeIdentifyView->setGeometry(width / 2 + 2, 66, 80, 30);
    m_changeIdentifyButton = new Button(m_changeIdentifyView);
    m_changeIdentifyButton->setObjectName(QStringLiteral("changeIdentifyButton"));
    m_changeIdentifyButton->setTitle(QStringLiteral("切换身份"));
    m_changeIdentifyButton->setTitleColor(SPWBlueButton::mainColor());
    m_changeIdentifyButton->setTitleFont(SPWFormPage::font(14, true));
    m_changeIdentifyButton->setGeometry(0, 0, 60, 30);

    m_cells = {school, director, finish};
    m_cellHeights = {school->height(), director->height(), FinishCellHeight};

    for (TextField* field : {static_cast<TextField*>(m_gardenNameTextField.data()),
                             static_cast<TextField*>(m_gardenPhoneTextField.data()),
                             static_cast<TextField*>(m_cityTextField.data()),
                             static_cast<TextField*>(m_leaderNameTextField.data()),
                             static_cast<TextField*>(m_leaderPhoneTextField.data())})
        field->setDelegate(this);
    m_gardenNameTextField->setNextField(m_gardenPhoneTextField);
    m_gardenPhoneTextField->setNextField(m_leaderNameTextField);
    m_leaderNameTextField->setNextField(m_leaderPhoneTextField);
    m_publicPhoneButton->addTouchUpInside([this] { publicPhoneButtonAction(); });
    m_finishButton->addTouchUpInside([this] { finishAction(); });
    m_changeIdentifyButton->addTouchUpInside([this] { ChangeIdeentify(); });
}

int SPWCreateGardenViewController::numberOfSections(TableView*) {
    return SectionCount;
}

int SPWCreateGardenViewController::numberOfRows(TableView*, int) {
    return 1;
}

TableViewCell* SPWCreateGardenViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    return m_cells.value(indexPath.section);
}

qreal SPWCreateGardenViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    return m_cellHeights.value(indexPath.section);
}

qreal SPWCreateGardenViewController::heightForHeader(TableView*, int section) {
    return sectionTitle(section).isEmpty() ? 4 : HeaderHeight;
}

QWidget* SPWCreateGardenViewController::viewForHeader(TableView* tableView, int section) {
    const QString text = sectionTitle(section);
    if (text.isEmpty())
        return nullptr;
    // Made once: the table keeps a header it did not make and shows it again.
    if (QWidget* made = m_headers.value(section))
        return made;
    auto* header = new QWidget;
    header->resize(tableView->width(), HeaderHeight);
    auto* title = new Label(text, header);
    title->setFont(SPWFormPage::font(13));
    title->setTextColor(SPWFormPage::hintColor());
    title->setGeometry(24, 8, header->width() - 48, HeaderHeight - 12);
    m_headers.insert(section, header);
    return header;
}

bool SPWCreateGardenViewController::shouldBeginEditing(TextField* field) {
    if (field != m_cityTextField)
        return true;
    // The region is picked, never typed.
    TextField::endEditing(view());
    removeTapGesture(this);
    QPointer<SPWCreateGardenViewController> self(this);
    SPWCityManager::sharedInstance()->selectCity(
        [self](const SPWCityManager::OptionalRegion& city,
               const SPWCityManager::OptionalRegion& county, const QString& text) {
            if (self)
                self->regionPicked(city, county, text);
        },
        view());
    return false;
}

void SPWCreateGardenViewController::didBeginEditing(TextField*) {
    addTapGesture(this);
}

bool SPWCreateGardenViewController::shouldReturn(TextField* field) {
    if (field->nextField())
        return true;
    field->resign();
    removeTapGesture(this);
    return false;
}

void SPWCreateGardenViewController::regionPicked(const SPWCityManager::OptionalRegion& city,
                                                 const SPWCityManager::OptionalRegion& county,
                                                 const QString& text) {
    m_selectedCity = city;
    m_selectedCounty = county;
    m_cityTextField->setText(text.split(QLatin1Char(' ')).join(QStringLiteral(" - ")));
}

void SPWCreateGardenViewController::publicPhoneButtonAction() {
    m_publicPhone = !m_publicPhone;
    m_publicPhoneButton->setImage(
        ImageLibrary::pixmap(m_publicPhone ? CheckedImage : UncheckedImage, QSizeF(20, 20)));
}

void SPWCreateGardenViewController::finishAction() {
    QString problem;
    if (isBlank(m_gardenNameTextField))
        problem = QStringLiteral("请输入幼儿园名称");
    else if (isBlank(m_gardenPhoneTextField))
        problem = QStringLiteral("请输入幼儿园电话");
    else if (isBlank(m_cityTextField))
        problem = QStringLiteral("请选择幼儿园所在地区");
    else if (isBlank(m_leaderNameTextField))
        problem = QStringLiteral("请输入园长姓名");
    else if (isBlank(m_leaderPhoneTextField))
        problem = QStringLiteral("请输入园长电话");
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    createGarden();
}

void SPWCreateGardenViewController::createGarden() {
    TextField::endEditing(view());
    removeTapGesture(this);
    auto handler = std::make_shared<SPWCreateSchoolHandler>();
    handler->setIsOpen(m_publicPhone);
    handler->setSchoolName(m_gardenNameTextField->text());
    handler->setPhoneNum(m_gardenPhoneTextField->text());
    handler->setDirectorName(m_leaderNameTextField->text());
    handler->setDirectorPhone(m_leaderPhoneTextField->text());
    const SPWCityManager::RegionIds region =
        SPWCityManager::regionIds(m_selectedCity, m_selectedCounty);
    handler->setProvinceId(region.provinceId);
    handler->setCityID(region.cityId);
    handler->setAreaId(region.areaId);
    handler->setupCreateSchool();
    spw_showProgress(this);
    QPointer<SPWCreateGardenViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant&, const OptionalError& error) {
        // The school exists: the user is brought up to date even when the screen has gone.
        if (!error)
            SPWSession::sharedInstance()->updateUserInfoFromServer();
        if (!weakSelf)
            return;
        spw_hideProgress(weakSelf);
        if (error) {
            spw_showToastMessage(error->localizedDescription(), weakSelf);
            return;
        }
        if (weakSelf->isSetUpStep()) {
            // The director goes on to open the school's classes.
            weakSelf->performSegue(QStringLiteral("SPWEditClassSegue"));
        } else if (NavigationController* navigation = weakSelf->navigationController()) {
            navigation->popViewController(true);
        }
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWCreateGardenViewController::prepareForSegue(const StoryboardSegue& segue, const QVariant&) {
    if (segue.identifier() != QLatin1String("SPWEditClassSegue"))
        return;
    if (auto* classes = qobject_cast<SPWEditClassViewController*>(segue.destination()))
        classes->setPropChangeIdentify(true);
}

void SPWCreateGardenViewController::skipAction() {
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterMainViewController();
}

void SPWCreateGardenViewController::ChangeIdeentify() {
    SPWLogConsole(QStringLiteral("切换身份"));
    auto* choice = qobject_cast<SPWSelectIdentityViewController*>(Storyboard::instantiate(
        QStringLiteral("Login"), QStringLiteral("SPWSelectIdentityViewController")));
    if (!choice)
        return;
    choice->setPropChangeIdentify(true);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(choice, true);
    else
        delete choice;
}

/*
 * Builds the school-creation form as three cards in a table: school details, director details with
 * a public-phone toggle, and a finish cell. It checks the five required fields in form order and
 * sends them, with the picked region, in one create-school request. isSetUpStep, which asks
 * SPWOnboardingChain about m_propChangeIdentify, is read at load and again on success. At load it
 * decides whether the skip button and the identity-switch line show. On success it decides whether
 * the screen segues on to class editing or pops back. m_publicPhone flips with each tap of its
 * button, and the button image follows it.
 */
#include "account/SPWCreateGardenViewController.h"

#include "account/SPWOnboardingChain.h"
#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWCreateSchoolHandler.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "school/SPWEditClassViewController.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormCardCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

namespace {
// Section indices that carry a titled header; any other section index gets a 4-point gap and no
// header view.
enum Section { SchoolSection, DirectorSection };

constexpr int HeaderHeight = 36;
constexpr int CheckRowHeight = 44;
constexpr int FinishCellHeight = 112;

constexpr QLatin1StringView CheckedImage{"gouxuan-conmmon"};
constexpr QLatin1StringView UncheckedImage{"weigouxuan-conmmon"};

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

bool isEmpty(const TextField* field) {
    return !field || field->text().isEmpty();
}
} // namespace

SPWCreateGardenViewController::SPWCreateGardenViewController(QObject* parent)
    : SPWSchoolFormViewController(parent) {
    setTitle(QStringLiteral("创建幼儿园"));
    // The bar button can outlive the screen; the guarded pointer turns a late tap into nothing.
    QPointer<SPWCreateGardenViewController> self(this);
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("跳过"), [self] {
            if (self)
                self->skipAction();
        }));
}

bool SPWCreateGardenViewController::isSetUpStep() const {
    return SPWOnboardingChain::isInChain(m_propChangeIdentify);
}

void SPWCreateGardenViewController::viewDidLoad() {
    TableView* table = tableView();
    buildCells();
    const bool setUpStep = isSetUpStep();
    // Outside onboarding, the skip button added in the constructor is removed again.
    if (setUpStep)
        SPWOnboardingChain::showBackToMainViewButton(this);
    else
        navigationItem()->setRightBarButtonItem(nullptr);
    // The identity-switch line under the finish button only makes sense during onboarding, so it
    // is hidden otherwise.
    m_changeFlagView->setVisible(setUpStep);
    m_changeIdentifyView->setVisible(setUpStep);

    // The hint sits near the bottom of the first screenful and scrolls with the table.
    m_hintLabel =
        new Label(QStringLiteral("提示：幼儿园简介等附加信息请在后台添加"), table->contentView());
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setFont(SPWFormPage::font(10));
    m_hintLabel->setTextColor(SPWGreyText);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->adjustSize();
    const QSizeF screen = ScreenMetrics::size();
    // Places the hint 64 + 30 points plus its own height above the bottom of the first screenful.
    // For example, on a 667-point-high screen with a 12-point label, y = 667 - 64 - 12 - 30 = 561.
    m_hintLabel->setGeometry(0, int(screen.height()) - 64 - m_hintLabel->height() - 30,
                             int(screen.width()), m_hintLabel->height());

    // Resets the choice to public, which matches the checked image buildCells gave the button.
    m_publicPhone = true;
    // Pre-fills the director's phone with the logged-in user's own number; an unset number leaves
    // the field empty.
    if (auto user = SPWSession::sharedInstance()->loggedInUser())
        m_leaderPhoneTextField->setText(user->cellNumber().value_or(QString()));
}

void SPWCreateGardenViewController::buildCells() {
    SPWFormCardCell* school = newCard(3);
    m_gardenNameTextField =
        addField(school, QStringLiteral("garden-name"), QStringLiteral("幼儿园名称"),
                 QStringLiteral("gardenNameTextField"));
    m_gardenPhoneTextField =
        addPhoneField(school, QStringLiteral("幼儿园电话"), QStringLiteral("gardenPhoneTextField"));
    addRegionField(school, QStringLiteral("请选择所在地区"));

    // The toggle row placed below this card sits 6 points down and is CheckRowHeight - 8 = 36
    // tall, 42 in all. That fits within the CheckRowHeight + 8 = 52 passed here.
    SPWFormCardCell* director = newCard(2, CheckRowHeight + 8);
    m_leaderNameTextField =
        addField(director, QStringLiteral("leader-name"), QStringLiteral("园长姓名"),
                 QStringLiteral("leaderNameTextField"));
    m_leaderPhoneTextField =
        addPhoneField(director, QStringLiteral("园长电话"), QStringLiteral("leaderPhoneTextField"));
    m_publicPhoneButton = new Button(director);
    m_publicPhoneButton->setObjectName(QStringLiteral("publicPhoneButton"));
    // Starts checked, matching the initial true of m_publicPhone.
    m_publicPhoneButton->setImage(ImageLibrary::pixmap(CheckedImage, QSizeF(20, 20)));
    m_publicPhoneButton->setTitle(QStringLiteral("公开园长电话，老师和家长可以看到"));
    m_publicPhoneButton->setTitleFont(SPWFormPage::font(14));
    m_publicPhoneButton->setTitleColor(SPWFormPage::hintColor());
    m_publicPhoneButton->setGeometry(SPWFormCardCell::Margin, director->card()->height() + 6, 250,
                                     CheckRowHeight - 8);

    auto* finish =
        new TableViewCell(TableViewCell::Style::Default, QString(), tableView()->contentView());
    finish->hide();
    // Sized to the screen width so the half-width split below centres the two parts about the
    // middle.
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
    // The label is right-aligned and ends 2 points left of centre, and the link box starts 2
    // points right of it, so they read as one centred line. On a 375-wide cell, the label spans 0
    // to 185 and the link starts at 189.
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

    addCard(school);
    addCard(director);
    addCard(finish, FinishCellHeight);

    // Return moves from garden name to garden phone to director name to director phone. The region
    // field is not in this chain because it is picked.
    m_gardenNameTextField->setNextField(m_gardenPhoneTextField);
    m_gardenPhoneTextField->setNextField(m_leaderNameTextField);
    m_leaderNameTextField->setNextField(m_leaderPhoneTextField);
    m_publicPhoneButton->addTouchUpInside([this] { publicPhoneButtonAction(); });
    m_finishButton->addTouchUpInside([this] { finishAction(); });
    m_changeIdentifyButton->addTouchUpInside([this] { ChangeIdeentify(); });
}

qreal SPWCreateGardenViewController::heightForHeader(TableView*, int section) {
    // Titled sections get a 36-point header and others a 4-point gap, in step with makeHeader
    // returning no view for the untitled ones.
    return sectionTitle(section).isEmpty() ? 4 : HeaderHeight;
}

QWidget* SPWCreateGardenViewController::makeHeader(TableView* tableView, int section) {
    const QString text = sectionTitle(section);
    if (text.isEmpty())
        return nullptr;
    auto* header = new QWidget;
    header->resize(tableView->width(), HeaderHeight);
    auto* title = new Label(text, header);
    title->setFont(SPWFormPage::font(13));
    title->setTextColor(SPWFormPage::hintColor());
    title->setGeometry(24, 8, header->width() - 48, HeaderHeight - 12);
    return header;
}

bool SPWCreateGardenViewController::shouldBeginEditing(TextField* field) {
    // Any field except the region field edits normally.
    if (field != cityTextField())
        return true;
    // The region is picked, never typed.
    TextField::endEditing(view());
    removeTapGesture(this);
    pickRegion();
    return false;
}

bool SPWCreateGardenViewController::shouldReturn(TextField* field) {
    // A field with a next field returns true. The last one, the director phone, resigns and
    // removes the dismiss tap instead.
    if (field->nextField())
        return true;
    field->resign();
    removeTapGesture(this);
    return false;
}

QString SPWCreateGardenViewController::shownRegion(const QString& picked) const {
    // Shows the picker's space-separated names joined by dashes, so "A B C" becomes "A - B - C";
    // text without spaces is shown as is.
    return picked.split(QLatin1Char(' ')).join(QStringLiteral(" - "));
}

void SPWCreateGardenViewController::publicPhoneButtonAction() {
    m_publicPhone = !m_publicPhone;
    m_publicPhoneButton->setImage(
        ImageLibrary::pixmap(m_publicPhone ? CheckedImage : UncheckedImage, QSizeF(20, 20)));
}

void SPWCreateGardenViewController::finishAction() {
    QString problem;
    // Only the first empty field, checked top to bottom with the region in third place, produces
    // the toast; nothing is sent until all five are filled.
    if (isEmpty(m_gardenNameTextField))
        problem = QStringLiteral("请输入幼儿园名称");
    else if (isEmpty(m_gardenPhoneTextField))
        problem = QStringLiteral("请输入幼儿园电话");
    else if (isEmpty(cityTextField()))
        problem = QStringLiteral("请选择幼儿园所在地区");
    else if (isEmpty(m_leaderNameTextField))
        problem = QStringLiteral("请输入园长姓名");
    else if (isEmpty(m_leaderPhoneTextField))
        problem = QStringLiteral("请输入园长电话");
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    createGarden();
}

void SPWCreateGardenViewController::createGarden() {
    // Closes the keyboard and drops the dismiss tap before the request goes out.
    TextField::endEditing(view());
    removeTapGesture(this);
    auto handler = std::make_shared<SPWCreateSchoolHandler>();
    handler->setIsOpen(m_publicPhone);
    handler->setSchoolName(m_gardenNameTextField->text());
    handler->setPhoneNum(m_gardenPhoneTextField->text());
    handler->setDirectorName(m_leaderNameTextField->text());
    handler->setDirectorPhone(m_leaderPhoneTextField->text());
    // Province, city and area ids are derived from the picked city and county and handed to the
    // handler as returned.
    const SPWCityManager::RegionIds region =
        SPWCityManager::regionIds(selectedCity(), selectedCounty());
    handler->setProvinceId(region.provinceId);
    handler->setCityID(region.cityId);
    handler->setAreaId(region.areaId);
    handler->setupCreateSchool();
    spw_send(this, handler,
             {// The school exists: the user is brought up to date even when the screen has gone.
              .modelWork =
                  [](const QVariant&) { SPWSession::sharedInstance()->updateUserInfoFromServer(); },
              .success =
                  [this](const QVariant&) {
                      // Read again when the reply arrives, so the step decided by
                      // m_propChangeIdentify at that moment chooses between segue and pop.
                      if (isSetUpStep()) {
                          // The director goes on to open the school's classes.
                          performSegue(QStringLiteral("SPWEditClassSegue"));
                      } else if (NavigationController* navigation = navigationController()) {
                          navigation->popViewController(true);
                      }
                  }});
}

void SPWCreateGardenViewController::prepareForSegue(const StoryboardSegue& segue, const QVariant&) {
    // Only the class-editing segue is handled. The class screen is marked with propChangeIdentify,
    // as this screen is when reached through an identity switch.
    if (segue.identifier() != QLatin1String("SPWEditClassSegue"))
        return;
    if (auto* classes = qobject_cast<SPWEditClassViewController*>(segue.destination()))
        classes->setPropChangeIdentify(true);
}

void SPWCreateGardenViewController::skipAction() {
    // Leaves the onboarding chain for the home screen without creating a school.
    SPWOnboardingChain::enterHome();
}

void SPWCreateGardenViewController::ChangeIdeentify() {
    SPWOnboardingChain::changeIdentify(this);
}

#include "account/SPWSelectIdentityViewController.h"

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWRegisterViewController.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWChangeIdentityHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"

#include <QLabel>
#include <QPainter>

namespace {
struct IdentityRow {
    QString icon;
    QString title;
    QString detail;
};

const IdentityRow Rows[] = {
    {QStringLiteral("identity-director"), QStringLiteral("我是园长"),
     QStringLiteral("创建幼儿园，管理班级与老师")},
    {QStringLiteral("identity-teacher"), QStringLiteral("我是老师"),
     QStringLiteral("记录班级日常，与家长沟通")},
    {QStringLiteral("identity-parent"), QStringLiteral("我是家长"),
     QStringLiteral("关注孩子在园的每一天")},
};

QLabel* passThrough(QLabel* label) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QString alreadyMessage(int identity) {
    switch (identity) {
    case 0:
        return QStringLiteral("您已经是幼儿园园长身份");
    case 1:
        return QStringLiteral("您已经是老师身份");
    case 2:
        return QStringLiteral("您已经是家长身份");
    default:
        return QString();
    }
}
} // namespace

SPWSelectIdentityViewController::SPWSelectIdentityViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("选择身份"));
}

QList<Button*> SPWSelectIdentityViewController::rows() const {
    QList<Button*> buttons;
    for (const QPointer<Button>& row : m_rows)
        buttons.append(row.data());
    return buttons;
}

QWidget* SPWSelectIdentityViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWSelectIdentityViewController"), QColor(245, 247, 249));
    QWidget* view = page.view();
    const int width = page.width();
    page.addHeading(QStringLiteral("请选择您的身份"),
                    m_propChangeIdentify ? QStringLiteral("切换后将进入新身份的资料填写")
                                         : QStringLiteral("不同身份将看到不同的功能"));

    int top = 104;
    for (int index = 0; index < 3; ++index) {
        auto* row = new Button(view);
        row->setObjectName(QStringLiteral("identityRow%1").arg(index));
        row->setGeometry(16, top, width - 32, 84);
        // Painted by the view's decoration so that the rounded corners stay clean.
        SPWFormPage::styleCard(row);

        auto* icon = passThrough(new QLabel(row));
        icon->setPixmap(ImageLibrary::pixmap(Rows[index].icon, QSizeF(48, 48)));
        icon->setGeometry(16, 18, 48, 48);
        auto* title = new Label(Rows[index].title, row);
        passThrough(title);
        title->setFont(SPWFormPage::font(17, true));
        title->setTextColor(SPWFormPage::textColor());
        title->setGeometry(78, 18, row->width() - 78 - 36, 26);
        auto* detail = new Label(Rows[index].detail, row);
        passThrough(detail);
        detail->setFont(SPWFormPage::font(13));
        detail->setTextColor(SPWFormPage::hintColor());
        detail->setGeometry(78, 45, row->width() - 78 - 36, 20);
        auto* arrow = passThrough(new QLabel(row));
        arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(10, 16)));
        arrow->setGeometry(row->width() - 28, 34, 10, 16);

        row->addTouchUpInside([this, index] { didSelectRow(index); });
        m_rows.append(row);
        top += 84 + 14;
    }
    return view;
}

void SPWSelectIdentityViewController::didSelectRow(int row) {
    if (m_propChangeIdentify)
        StartChangeIdentify(row);
    else
        performSegue(QStringLiteral("RegisterSegue"), row);
}

void SPWSelectIdentityViewController::prepareForSegue(const StoryboardSegue& segue,
                                                      const QVariant& sender) {
    if (segue.identifier() != QLatin1String("RegisterSegue"))
        return;
    if (auto* registration = qobject_cast<SPWRegisterViewController*>(segue.destination()))
        registration->setUserIdentify(sender.toInt());
}

void SPWSelectIdentityViewController::StartChangeIdentify(int identity) {
    qint64 current = 0;
    if (auto user = SPWSession::sharedInstance()->loggedInUser(); user && user->identity())
        current = Values::integerValue(QStringView(*user->identity()));
    if (current == identity) {
        auto* alert = new AlertView(QStringLiteral("提示"), alreadyMessage(identity),
                                    QStringLiteral("知道了"));
        alert->show();
        return;
    }
    auto handler = std::make_shared<SPWChangeIdentityHandler>();
    handler->ChangeIdentifyWithCurrentIdentify(QString::number(identity));
    spw_showProgress(this);
    QPointer<SPWSelectIdentityViewController> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, identity](const QVariant&, const OptionalError& error) {
            if (!weakSelf)
                return;
            spw_hideProgress(weakSelf);
            if (error) {
                spw_showToastMessage(error->localizedDescription(), weakSelf);
                return;
            }
            SPWSession* session = SPWSession::sharedInstance();
            if (auto user = session->loggedInUser()) {
                user->setIdentity(QString::number(identity));
                session->updateUserInfo(user);
            }
            weakSelf->PushToTargetViewControllerWithIdentify(identity);
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWSelectIdentityViewController::PushToTargetViewControllerWithIdentify(int identity) {
    QString identifier;
    switch (identity) {
    case 0:
        identifier = QStringLiteral("SPWCreateGardenViewController");
        break;
    case 1:
        identifier = QStringLiteral("SPWInputTeacherInfoViewController");
        break;
    case 2:
        identifier = QStringLiteral("TestVC");
        break;
    default:
        return;
    }
    ViewController* target = Storyboard::instantiate(QStringLiteral("Login"), identifier);
    if (!target)
        return;
    if (auto* garden = qobject_cast<SPWCreateGardenViewController*>(target))
        garden->setPropChangeIdentify(true);
    else if (auto* teacher = qobject_cast<SPWInputTeacherInfoViewController*>(target))
        teacher->setPropChangeIdentify(true);
    else if (auto* parent = qobject_cast<SPWInputParentInfoViewController*>(target))
        parent->setPropChangeIdentify(true);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(target, true);
    else
        delete target;
}

/*
 * Builds and animates the share sheet. The constructor sizes the view, dims it and hides it.
 * CreateShareView then lays out a backdrop button above a white panel that starts just below the
 * bottom edge. The panel holds a heading over a divider, three target icons with captions and a
 * cancel button, all scaled by the screen width over 375. ShowShareView toggles: from hidden it
 * animates the alpha to 1 and slides the panel up; otherwise it animates the alpha to 0, slides
 * the panel back down and hides the view. A target tap reports by tag through the weak delegate
 * and then closes the sheet, as backdrop and cancel taps do.
 */
#include "widgets/SPWShareView.h"

#include "common/SPWPalette.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFrame.h"

#include <QFontMetricsF>

namespace {

struct Target {
    const char* image;
    const char16_t* title;
};
// Index i gets tag TargetTagBase + i, which ShareClick maps, in this order, to chats, moments and
// micro-blog.
const Target Targets[] = {
    {"shezhi-weixin", u"微信"},
    {"shezhi-pengyouquan", u"朋友圈"},
    {"shezhi-weibo", u"新浪微博"},
};

QFont arial(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

// Height of the default font at this pixel size, used for the label heights, while the labels
// themselves are drawn in Arial.
qreal lineHeight(int pixelSize) {
    QFont font;
    font.setPixelSize(pixelSize);
    return QFontMetricsF(font).height();
}
} // namespace

SPWShareView::SPWShareView(const QRectF& frame, QWidget* parent)
    : QWidget(parent) {
    ViewGeometry::setFrame(this, frame);
    ViewGeometry::setBackgroundColor(this, SPWPanelDimming);
    setHidden(true);
    CreateShareView();
}

// Example: a 414-point-wide screen gives 1.104, so the 280-point panel becomes about 309.
qreal SPWShareView::GetLengthAdaptRate() {
    return ScreenMetrics::width() / 375.0;
}

void SPWShareView::CreateShareView() {
    const qreal r = GetLengthAdaptRate();
    const qreal w = SPWFrame::width(this);
    const qreal h = SPWFrame::height(this);

    m_backdropButton = new Button(this);
    // The backdrop covers only the area above the open panel, so a tap outside the panel cancels.
    ViewGeometry::setFrame(m_backdropButton, QRectF(0, 0, w, h - PanelHeight * r));
    m_backdropButton->addTouchUpInside([this] { CancelClick(); });

    m_pShareView = new QWidget(this);
    // The panel starts at y = h, just below the view's bottom, and ShowShareView moves its top up
    // by its height.
    ViewGeometry::setFrame(m_pShareView, QRectF(0, h, w, PanelHeight * r));
    ViewGeometry::setBackgroundColor(m_pShareView, Qt::white);
    const qreal panelWidth = SPWFrame::width(m_pShareView);
    const qreal panelHeight = SPWFrame::height(m_pShareView);

    auto* line = new QWidget(m_pShareView);
    ViewGeometry::setFrame(line, QRectF(0, 50 * r, panelWidth, 1));
    ViewGeometry::setBackgroundColor(line, SPWLineGrey);

    m_headingLabel = new Label(QStringLiteral("推荐APP"), m_pShareView);
    QRectF heading(0, 0, 70, lineHeight(15));
    // Centred on the divider's bottom edge, so the heading sits across the line.
    heading.moveCenter(QPointF(panelWidth / 2, SPWFrame::bottom(line)));
    ViewGeometry::setFrame(m_headingLabel, heading);
    // The white ground interrupts the line behind the heading.
    ViewGeometry::setBackgroundColor(m_headingLabel, Qt::white);
    m_headingLabel->setAlignment(Qt::AlignCenter);
    m_headingLabel->setFont(arial(15));
    m_headingLabel->setTextColor(SPWGreyText);

    const int n = 3;
    const qreal side = 50 * r;
    // Three icons with 65-point gaps are centred. At rate 1 on a 375-point panel, firstX = (375 −
    // 150 − 130) / 2 = 47.5, and each next icon sits 115 (50 + 65) further on.
    const qreal firstX = (panelWidth - side * n - 65 * r * (n - 1)) / 2;
    const qreal y = SPWFrame::bottom(line) + 45 * r;
    for (int i = 0; i < n; ++i) {
        auto* button = new Button(m_pShareView);
        const QRectF frame(firstX + i * 115 * r, y, side, side);
        ViewGeometry::setFrame(button, frame);
        button->setImage(
            ImageLibrary::pixmap(QString::fromLatin1(Targets[i].image), QSizeF(side, side)));
        ViewGeometry::setTag(button, TargetTagBase + i);
        button->addTouchUpInside([this, button] { ShareClick(button); });
        m_targetButtons.append(button);

        // A child cannot draw outside its parent here, so the caption that hangs below the
        // icon is the panel's, placed where the icon's own would be.
        auto* title = new Label(QString::fromUtf16(Targets[i].title), m_pShareView);
        ViewGeometry::setFrame(
            title, QRectF(frame.x() - 10, frame.bottom() + 10 * r, side + 20, lineHeight(12)));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(arial(12));
        title->setTextColor(SPWDarkText);
        m_targetLabels.append(title);
    }

    m_cancelButton = new Button(m_pShareView);
    ViewGeometry::setFrame(
        m_cancelButton, QRectF((panelWidth - 300 * r) / 2, panelHeight - 65 * r, 300 * r, 45 * r));
    ViewGeometry::setBackgroundColor(m_cancelButton, SPWMainColor);
    m_cancelButton->setTitle(QStringLiteral("取 消"), Button::State::Normal);
    m_cancelButton->setTitleColor(Qt::white, Button::State::Normal);
    QFont bold = m_cancelButton->titleFont();
    bold.setPixelSize(15);
    bold.setBold(true);
    m_cancelButton->setTitleFont(bold);
    ViewGeometry::setCornerRadius(m_cancelButton, 5);
    m_cancelButton->addTouchUpInside([this] { CancelClick(); });
}

void SPWShareView::ShowShareView() {
    // The state before the call decides the direction; the view is unhidden first so that the
    // closing animation can be seen too.
    const bool wasHidden = isHidden();
    setHidden(false);
    raise();
    const qreal closedTop = SPWFrame::height(this);
    const qreal openTop = closedTop - PanelHeight * GetLengthAdaptRate();
    Animation::animate(
        0.3,
        [this, wasHidden, closedTop, openTop] {
            ViewGeometry::setAlpha(this, wasHidden ? 1 : 0);
            SPWFrame::setTop(m_pShareView, wasHidden ? openTop : closedTop);
        },
        [this, wasHidden](bool) {
            // Only a closing run hides the view once the animation ends; the completion's bool is
            // not read.
            if (!wasHidden)
                setHidden(true);
        },
        this);
}

void SPWShareView::ShareClick(Button* sender) {
    if (SPWShareViewDelegate* delegate = m_propDelegate.get()) {
        switch (ViewGeometry::tag(sender)) {
        case TargetTagBase:
            delegate->ShareToWeiXinFriend();
            break;
        case TargetTagBase + 1:
            delegate->ShareToWeiXinCircleFriend();
            break;
        case TargetTagBase + 2:
            delegate->ShareToWeiBo();
            break;
        default:
            break;
        }
    }
    // Every target tap closes the sheet, also without a delegate or with an unknown tag.
    CancelClick();
}

void SPWShareView::CancelClick() {
    // The sheet is visible whenever its buttons can be tapped, so the toggle takes its closing
    // branch here.
    ShowShareView();
}

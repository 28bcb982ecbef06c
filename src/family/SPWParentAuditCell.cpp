/*
 * Builds the parent home's waiting-notice row: a centred picture, a wrapped text below it and a
 * reapply button below that. The cell lays these out from its own width when it is built and again
 * on every resize. SetChildStatus decides whether the button shows, using the child's status and
 * the session's uid. A tap on the button goes to the weak delegate, if one is still set.
 */
#include "family/SPWParentAuditCell.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWArtworkList.h"

namespace {
constexpr int NoticeSize = 15;
constexpr int ButtonSize = 16;
constexpr QLatin1StringView WaitingPicture{"shenhedengdai"};
} // namespace

// The sizes and the picture name come from the same constants the constructor uses, so the list
// matches what the cell draws.
SPWArtworkList SPWParentAuditCell::artwork() {
    return {{{NoticeSize}, {ButtonSize}}, {{QString(WaitingPicture)}}};
}

SPWParentAuditCell::SPWParentAuditCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    m_pictureView = new ImageView(this);
    m_pictureView->setContentMode(ImageView::ContentMode::AspectFit);
    m_pictureView->setImage(ImageLibrary::image(QString(WaitingPicture)));
    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("auditNotice"));
    QFont font = m_titleLabel->font();
    font.setPixelSize(NoticeSize);
    m_titleLabel->setFont(font);
    m_titleLabel->setTextColor(SPWMidText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setNumberOfLines(0);
    m_againAssociatedButton = new Button(this);
    m_againAssociatedButton->setObjectName(QStringLiteral("againAssociatedButton"));
    m_againAssociatedButton->setTitle(QStringLiteral("重新申请班级"));
    m_againAssociatedButton->setTitleColor(Qt::white);
    QFont buttonFont = m_againAssociatedButton->titleFont();
    buttonFont.setPixelSize(ButtonSize);
    m_againAssociatedButton->setTitleFont(buttonFont);
    ViewGeometry::setBackgroundColor(m_againAssociatedButton, SPWMainColor);
    ViewGeometry::setCornerRadius(m_againAssociatedButton, 4);
    m_againAssociatedButton->addTouchUpInside([this] { AgainAssociatedClass(); });
    // Hidden until SetChildStatus shows it, so a cell that never gets a status keeps it hidden.
    m_againAssociatedButton->hide();
    // Laid out once here so the frames are set before the first resize event arrives.
    layoutSubviews();
}

void SPWParentAuditCell::SetChildStatus(qint64 status, const QString& parentId) {
    const std::optional<QString> uid = SPWSession::sharedInstance()->uid();
    // Example: status 4, session uid "7" and parentId "7" shows the button. A missing or empty uid
    // hides it whatever parentId holds, and any status other than 4 hides it too.
    m_againAssociatedButton->setVisible(status == 4 && uid && !uid->isEmpty() && *uid == parentId);
}

void SPWParentAuditCell::AgainAssociatedClass() {
    // When get() yields null, the tap does nothing.
    if (SPWParentAuditCellDelegate* delegate = m_propDelegate.get())
        delegate->ChildAgainAssociatedClass();
}

void SPWParentAuditCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWParentAuditCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const QSizeF picture = m_pictureView->image().size();
    ViewGeometry::setFrame(
        m_pictureView, QRectF((w - picture.width()) / 2, 50, picture.width(), picture.height()));
    const qreal textTop = ViewGeometry::bottom(m_pictureView) + 20;
    m_titleLabel->setWordWrap(true);
    // The label takes the height its wrapped text needs at the width less 30 on each side, never
    // less than 22; a width of 375 gives a label 315 wide.
    const qreal textHeight = std::max(22, m_titleLabel->heightForWidth(int(w - 60)));
    ViewGeometry::setFrame(m_titleLabel, QRectF(30, textTop, w - 60, textHeight));
    // The 160 by 40 button is centred 24 below the text and is framed even while hidden, so
    // showing it needs no new layout.
    ViewGeometry::setFrame(m_againAssociatedButton,
                           QRectF((w - 160) / 2, textTop + textHeight + 24, 160, 40));
}

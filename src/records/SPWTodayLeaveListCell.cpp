/*
 * Builds and lays out one row of the director's school-wide leave list. The constructor makes
 * every subview once on a white band inside a grey cell, SetData fills them from one leave record,
 * and layoutSubviews places them by measuring their texts. Because positions depend on text
 * widths, layout runs again after each SetData and each resize, and prepareForReuse empties the
 * row before the table hands it out again.
 */
#include "records/SPWTodayLeaveListCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "models/SPWLeaveInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWLeavePresentation.h"
#include "widgets/SPWCellLabel.h"
#include "widgets/SPWHeadButton.h"

#include <QUrl>

namespace {
// Grey of the cell itself, which shows only below the white band, since the band covers the top
// Height points.
constexpr QColor CellBackground{245, 246, 245};
constexpr int AvatarSide = 45;

ImageView* makeImage(QWidget* parent, const QString& name, const QSizeF& size) {
    auto* view = new ImageView(parent);
    const QPixmap pixmap = ImageLibrary::pixmap(name, size);
    view->setImage(Image(pixmap.toImage(), pixmap.devicePixelRatio()));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Width the label's current text needs in its own font, plus 2 points so the measured text is not
// clipped at its edge.
int textWidth(const Label* label) {
    return label->fontMetrics().horizontalAdvance(label->text()) + 2;
}
} // namespace

SPWTodayLeaveListCell::SPWTodayLeaveListCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    ViewGeometry::setBackgroundColor(this, CellBackground);
    // The white band holds everything except the bottom line; it lets mouse events through so a
    // tap lands on the cell.
    m_pBgView = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_pBgView, Qt::white);
    m_pBgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pStartLine = new QWidget(m_pBgView);
    // Parented to the cell rather than the band, so it can sit at y = Height, just under the band.
    m_pLine = new QWidget(this);
    for (QWidget* line : {m_pStartLine, m_pLine}) {
        ViewGeometry::setBackgroundColor(line, SPWLineGrey);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_pHeadIcon = new SPWHeadButton(m_pBgView);
    // The avatar only shows a picture here; taps pass through to the cell.
    m_pHeadIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pNameLb = spw_makeCellLabel(m_pBgView, 14, Qt::black);
    m_pNameLb->setObjectName(QStringLiteral("name"));
    m_pClasss = spw_makeCellLabel(m_pBgView, 12, SPWGreyText);
    m_pLeaveLb = spw_makeCellLabel(m_pBgView, 12, SPWGreyText);
    m_pTime = spw_makeCellLabel(m_pBgView, 12, SPWGreyText);
    // The fever mark starts hidden and SetData shows it only for a leave that hasPresentation
    // reports as fever.
    m_pFeverImg = makeImage(m_pBgView, QStringLiteral("qingjiajilu-fashao"), QSizeF(14, 14));
    m_pFeverImg->setObjectName(QStringLiteral("fever"));
    m_pFeverImg->hide();
    m_pArrow = makeImage(m_pBgView, QStringLiteral("jzhshy-chakanquanbu"), QSizeF(13, 20));
    // Gives the subviews a geometry before the first resize event arrives.
    layoutSubviews();
}

void SPWTodayLeaveListCell::SetData(const std::shared_ptr<SPWLeaveInfo>& leave) {
    // A null record changes nothing, so the row keeps whatever it showed before.
    if (!leave)
        return;
    // The avatar placeholder is shown while the image at the record's URL loads, and stays when
    // there is no URL.
    m_pHeadIcon->setImageUrl(QUrl(leave->headIcon().value_or(QString())), Button::State::Normal,
                             ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    m_pNameLb->setText(leave->childName().value_or(QString()));
    m_pClasss->setText(leave->className().value_or(QString()));
    // Kind and length on one line, for example the kind followed by a space and the length text.
    m_pLeaveLb->setText(
        QStringLiteral("%1 %2").arg(leave->type(), SPWLeavePresentation::length(*leave)));
    // The sending day as month.day, or an empty label when the record has no creation date.
    m_pTime->setText(leave->createDate()
                         ? SPWTools::dateString(*leave->createDate(), QStringLiteral("MM.dd"))
                         : QString());
    m_pFeverImg->setVisible(SPWLeavePresentation::hasFever(*leave));
    // Text widths have changed, so the name, class, leave and time labels must be re-measured.
    layoutSubviews();
}

void SPWTodayLeaveListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Stops the avatar load started for the previous row before the cell is used for another one.
    m_pHeadIcon->cancelImageLoad();
    for (Label* label : {m_pNameLb, m_pClasss, m_pLeaveLb, m_pTime})
        label->clear();
    m_pFeverImg->hide();
}

void SPWTodayLeaveListCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWTodayLeaveListCell::layoutSubviews() {
    const int w = width();
    m_pBgView->setGeometry(0, 0, w, Height);
    m_pStartLine->setGeometry(0, 0, w, 1);
    m_pLine->setGeometry(0, Height, w, 1);
    // The 45-point avatar is centred on (30, 32): 45 / 2 is 22, so its frame starts at (8, 10).
    m_pHeadIcon->setGeometry(30 - AvatarSide / 2, 32 - AvatarSide / 2, AvatarSide, AvatarSide);
    // Text column starts 10 points right of the avatar: 30 + 22 + 10 = 62.
    const int left = 30 + AvatarSide / 2 + 10;
    const int arrowLeft = w - 28;
    // The name and the class share the first line; long names push the class right.
    const int nameWidth = std::min(std::max(50, textWidth(m_pNameLb)), arrowLeft - left - 60);
    m_pNameLb->setGeometry(left, 10, nameWidth, 20);
    const int classLeft = left + nameWidth + 6;
    m_pClasss->setGeometry(classLeft, 12, std::max(0, arrowLeft - classLeft - 4), 18);
    // The second line has no right bound: kind-and-length takes at least 55 points, the date at
    // least 40, and the fever mark follows 5 points after the date.
    const int leaveWidth = std::max(55, textWidth(m_pLeaveLb));
    m_pLeaveLb->setGeometry(left, 36, leaveWidth, 18);
    const int timeLeft = left + leaveWidth + 6;
    const int timeWidth = std::max(40, textWidth(m_pTime));
    m_pTime->setGeometry(timeLeft, 36, timeWidth, 18);
    m_pFeverImg->setGeometry(timeLeft + timeWidth + 5, 38, 14, 14);
    // The arrow is vertically centred on the same y = 32 as the avatar.
    m_pArrow->setGeometry(arrowLeft, 32 - 10, 13, 20);
}

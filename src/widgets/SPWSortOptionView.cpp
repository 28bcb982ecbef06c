/*
 * Builds a sort option as a caption label followed by a small arrow image, then sizes itself to
 * fit both. setDirection and setSelected each store their state and redraw the arrow through
 * changeDirectionImage. That method asks directionImageName for one of four images, picked by
 * whether the option is selected and whether it is ascending.
 */
#include "widgets/SPWSortOptionView.h"

#include "common/SPWPalette.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"

#include <QtMath>

namespace {
constexpr SPWFace OptionFace{14};
constexpr QSizeF ArrowSize(9, 5);
} // namespace

SPWSortOptionView::SPWSortOptionView(const QString& option, QWidget* parent)
    : QWidget(parent) {
    // The 50 × 45 frame only supplies the height; the width is replaced at the end, once the
    // caption has been measured.
    ViewGeometry::setFrame(this, QRectF(0, 0, 50, 45));
    ViewGeometry::setBackgroundColor(this, Qt::white);
    const qreal h = ViewGeometry::height(this);

    m_optionLabel = new Label(option, this);
    QFont font = m_optionLabel->font();
    font.setPixelSize(OptionFace.pixelSize);
    m_optionLabel->setFont(font);
    m_optionLabel->setTextColor(unselectedColor());
    // Rounded up so the label never clips its caption; e.g. a caption 27.3 wide gets 28, which
    // puts the label at 10 to 38, the arrow at 43 to 52 and the view at 62 wide.
    const qreal fitted = qCeil(m_optionLabel->fontMetrics().horizontalAdvance(option));
    ViewGeometry::setFrame(m_optionLabel, QRectF(10, 0, fitted, h));

    m_optionDirection = new QLabel(this);
    m_optionDirection->setScaledContents(true);
    QRectF arrow(ViewGeometry::right(m_optionLabel) + 5, 0, 9, 5);
    arrow.moveCenter(QPointF(arrow.center().x(), h / 2));
    ViewGeometry::setFrame(m_optionDirection, arrow);
    changeDirectionImage();

    ViewGeometry::setWidth(this, arrow.right() + 10);
}

void SPWSortOptionView::setDirection(quint64 direction) {
    m_direction = direction;
    changeDirectionImage();
}

void SPWSortOptionView::setSelected(bool selected) {
    m_selected = selected;
    m_optionLabel->setTextColor(selected ? selectedColor() : unselectedColor());
    changeDirectionImage();
}

QString SPWSortOptionView::directionImageName() const {
    // Any direction other than 1, including the initial 0, picks a descending image.
    const bool ascending = m_direction == Ascending;
    if (m_selected)
        return ascending ? QStringLiteral("yuanzhangzhuye-xuanzhong-shengxu")
                         : QStringLiteral("yuanzhangzhuye-xuanzhong-jiangxu");
    return ascending ? QStringLiteral("yuanzhangzhuye-weixuan-shengxu")
                     : QStringLiteral("yuanzhangzhuye-weixuan-jiangxu");
}

void SPWSortOptionView::changeDirectionImage() {
    m_optionDirection->setPixmap(ImageLibrary::pixmap(directionImageName(), ArrowSize));
}

SPWArtworkList SPWSortOptionView::artwork() {
    return {{OptionFace},
            {{QStringLiteral("yuanzhangzhuye-xuanzhong-jiangxu"), ArrowSize},
             {QStringLiteral("yuanzhangzhuye-weixuan-jiangxu"), ArrowSize}}};
}

QColor SPWSortOptionView::selectedColor() {
    return SPWMainColor;
}

QColor SPWSortOptionView::unselectedColor() {
    return SPWGreyText;
}

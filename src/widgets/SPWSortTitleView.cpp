/*
 * Lays out a bar of three buttons across the view's width: a picker tab that only notifies the
 * delegate, and two sort columns, each with an arrow label whose state is kept in a dynamic
 * property. TapAction turns a tap into a new arrow state for the tapped column and demotes the
 * other column to its unselected arrow while keeping its direction. For the two sorting
 * identifiers it also records a code from 1 to 4 and passes it to SortBy. SetupSubviews must run
 * before SetTitleArr, since the arrow size and pixmaps come from the images it loads.
 */
#include "widgets/SPWSortTitleView.h"

#include "common/SPWPalette.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ViewGeometry.h"

#include <QLabel>
#include <optional>

namespace {
// Holds the Arrow value as an int on each arrow label, so arrow() can read a column's state back
// from the view.
const char* const ArrowProperty = "spwSortArrow";

bool sortsByCode(const QString& identifier) {
    return identifier == QLatin1String("leaveRecord") ||
           identifier == QLatin1String("evaluateList");
}
} // namespace

SPWSortTitleView::SPWSortTitleView(const QRectF& frame, QWidget* parent)
    : QWidget(parent) {
    ViewGeometry::setFrame(this, frame);
    SetupSubviews();
}

void SPWSortTitleView::SetupSubviews() {
    m_sortBy = -1;
    m_iLastSelect = -1;
    m_arrTitles.clear();
    m_arrBtns.clear();
    // Appended in the enum's order, so pixmap() can index m_images by int(arrow).
    for (Arrow arrow : {Arrow::UnselectedAscending, Arrow::UnselectedDescending,
                        Arrow::SelectedAscending, Arrow::SelectedDescending})
        m_images.append(ImageLibrary::pixmap(imageName(arrow)));

    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    m_pBgView = new QWidget(this);
    ViewGeometry::setFrame(m_pBgView, QRectF(0, 0, w, h));
    ViewGeometry::setBackgroundColor(m_pBgView, Qt::white);
    auto* line = new QWidget(this);
    ViewGeometry::setFrame(line, QRectF(0, h - 1, w, 1));
    ViewGeometry::setBackgroundColor(line, SPWLineGrey);
}

void SPWSortTitleView::SetTitleArr(const QStringList& titles) {
    // A second set laid over the first would leave the old arrows to be found by their tags.
    qDeleteAll(m_arrBtns);
    qDeleteAll(m_arrows);
    m_arrows.clear();
    m_arrTitles = titles;
    m_arrBtns.clear();
    // Each button is centred in one third of the width: with a width of 360, the centres fall at
    // 60, 180 and 300.
    const qreal third = ViewGeometry::width(this) / 6;
    const qreal centreY = ViewGeometry::height(this) * 0.5;
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new Button(this);
        ViewGeometry::setFrame(button, QRectF(0, 0, 75, 25));
        if (i == 0) {
            ViewGeometry::setBackgroundColor(button, tabColor());
            ViewGeometry::setCornerRadius(button, 12.5);
            button->setTitleColor(Qt::white, Button::State::Normal);
        }
        // Tags 1500, 1501 and 1502 tell TapAction which button was tapped: the picker and the two
        // columns; their arrows get 2501 and 2502.
        ViewGeometry::setTag(button, ButtonTagBase + i);
        button->setTitle(titles.at(i), Button::State::Normal);
        QFont font = button->titleFont();
        font.setPixelSize(12);
        button->setTitleFont(font);
        QRectF frame = ViewGeometry::frame(button);
        frame.moveCenter(QPointF((2 * i + 1) * third, centreY));
        ViewGeometry::setFrame(button, frame);
        button->addTouchUpInside([this, button] { TapAction(button); });
        button->show();
        m_arrBtns.append(button);
        if (i >= 1) {
            button->setTitleColor(SPWSystemGrey, Button::State::Normal);
            auto* arrowView = new QLabel(this);
            const QSizeF size = m_images.first().deviceIndependentSize();
            QRectF arrowFrame(QPointF(), size);
            // The arrow's centre sits on the button's right edge, so the arrow half overlaps the
            // button.
            arrowFrame.moveCenter(QPointF(frame.right(), frame.center().y()));
            ViewGeometry::setFrame(arrowView, arrowFrame);
            ViewGeometry::setTag(arrowView, ButtonTagBase + i + ArrowTagOffset);
            showArrow(arrowView, Arrow::UnselectedAscending);
            arrowView->show();
            m_arrows.append(arrowView);
        }
    }
}

void SPWSortTitleView::ChangeFirstBtnName(const QString& name) {
    if (!m_arrBtns.isEmpty())
        m_arrBtns.first()->setTitle(name, Button::State::Normal);
}

QLabel* SPWSortTitleView::arrowView(int column) const {
    return (column >= 1 && column <= m_arrows.size()) ? m_arrows.at(column - 1) : nullptr;
}

SPWSortTitleView::Arrow SPWSortTitleView::arrow(int column) const {
    QLabel* view = arrowView(column);
    // A label with no property yet reads as 0, which is UnselectedAscending.
    return view ? Arrow(view->property(ArrowProperty).toInt()) : Arrow::UnselectedAscending;
}

void SPWSortTitleView::showArrow(QLabel* arrowView, Arrow arrow) {
    arrowView->setProperty(ArrowProperty, int(arrow));
    arrowView->setPixmap(pixmap(arrow));
}

QPixmap SPWSortTitleView::pixmap(Arrow arrow) const {
    // value() yields a null pixmap for an index outside the four loaded images.
    return m_images.value(int(arrow));
}

void SPWSortTitleView::TapAction(Button* button) {
    const int tag = ViewGeometry::tag(button);
    if (tag == ButtonTagBase) {
        if (m_propDel)
            m_propDel->ShowChoosePickerView();
    } else {
        const int column = tag - ButtonTagBase;
        QLabel* arrowView = this->arrowView(column);
        // Column 1 maps to 2 for ascending and 1 for descending, column 2 to 4 and 3, matching the
        // codes SPWSortTitleViewDelegate documents.
        const qint64 ascending = column == 1 ? 2 : 4;
        const qint64 descending = column == 1 ? 1 : 3;
        std::optional<qint64> code;
        // Switching columns keeps the arrow's direction and only marks it selected; tapping the
        // active column again flips its direction.
        if (column != m_iLastSelect) {
            button->setTitleColor(tabColor(), Button::State::Normal);
            if (arrow(column) == Arrow::UnselectedAscending) {
                showArrow(arrowView, Arrow::SelectedAscending);
                code = ascending;
            } else if (arrow(column) == Arrow::UnselectedDescending) {
                showArrow(arrowView, Arrow::SelectedDescending);
                code = descending;
            }
            // m_iLastSelect is a column number, which is also the index of that column's button in
            // m_arrBtns, since the picker sits at 0.
            if (m_iLastSelect != -1 && m_iLastSelect < m_arrBtns.size())
                m_arrBtns.at(m_iLastSelect)->setTitleColor(SPWSystemGrey, Button::State::Normal);
        } else if (arrow(column) == Arrow::SelectedAscending) {
            showArrow(arrowView, Arrow::SelectedDescending);
            code = descending;
        } else {
            showArrow(arrowView, Arrow::SelectedAscending);
            code = ascending;
        }
        // Under any other identifier m_sortBy keeps its previous value, -1 from SetupSubviews.
        if (code && sortsByCode(m_identifier))
            m_sortBy = *code;
        m_iLastSelect = column;
    }

    // Starts at 1 so the picker tab keeps its coloured pill; a picker tap resets both columns to
    // their unselected arrows.
    for (int i = 1; i < m_arrBtns.size(); ++i) {
        Button* other = m_arrBtns.at(i);
        if (other == button)
            continue;
        ViewGeometry::setBackgroundColor(other, Qt::white);
        other->setTitleColor(SPWSystemGrey, Button::State::Normal);
        if (arrow(i) == Arrow::SelectedDescending)
            showArrow(arrowView(i), Arrow::UnselectedDescending);
        else if (arrow(i) == Arrow::SelectedAscending)
            showArrow(arrowView(i), Arrow::UnselectedAscending);
    }

    // m_sortBy keeps its last code, so any later tap, the picker's included, reports that code
    // again.
    if (m_propDel && m_sortBy >= 1)
        m_propDel->SortBy(m_sortBy);
}

QString SPWSortTitleView::imageName(Arrow arrow) {
    switch (arrow) {
    case Arrow::UnselectedAscending:
        return QStringLiteral("yuanzhangzhuye-weixuan-shengxu");
    case Arrow::UnselectedDescending:
        return QStringLiteral("yuanzhangzhuye-weixuan-jiangxu");
    case Arrow::SelectedAscending:
        return QStringLiteral("yuanzhangzhuye-xuanzhong-shengxu");
    case Arrow::SelectedDescending:
        return QStringLiteral("yuanzhangzhuye-xuanzhong-jiangxu");
    }
    return QString();
}

QColor SPWSortTitleView::tabColor() {
    return QColor(91, 201, 225);
}

/*
 * Lays out form pages from code. The constructor picks the page view and the content widget that
 * parts go on: a FormScrollView's content for a scrolling page, otherwise the page itself. Each
 * add… method parents a new widget to that content and sets its geometry in page coordinates, then
 * calls added() so that a scrolling page's content grows to hold it. Card rows share state:
 * addCard resets m_nextRowTop and m_lastRowTop, each placeField places its row at m_nextRowTop and
 * advances it, and placeAccessory reads m_lastRowTop. An accessory must therefore follow the field
 * of its own row.
 */
#include "widgets/SPWFormPage.h"

#include "common/SPWPalette.h"
#include "platform/ui/ArtworkView.h"

#include "platform/ui/Button.h"
#include "platform/ui/FormScrollView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"

#include <QLabel>

namespace {
// Where a row's field starts: after the icon and its padding.
constexpr int FieldLeft = 48;
// The card's padding on the right of a row.
constexpr int RowPadding = 12;
// An accessory's height. Placed 10 below its row's top, it sits centred in the 52-high row (10 +
// 32 + 10).
constexpr int AccessoryHeight = 32;
} // namespace

// The size is set in pixels, not points, so text keeps its measure in the fixed pixel layouts
// below.
QFont SPWFormPage::font(int pixels, bool bold) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The view is sized to the screen here, so width() already holds for every part added after
// construction.
SPWFormPage::SPWFormPage(const QString& name, const QColor& background, Scrolling scrolling) {
    if (scrolling == Scrolling::Yes) {
        auto* scroll = new FormScrollView;
        m_view = scroll;
        m_content = scroll->contentView();
    } else {
        m_view = new QWidget;
        m_content = m_view;
    }
    m_view->setObjectName(name);
    m_view->resize(ScreenMetrics::size().toSize());
    // The default QColor is invalid and leaves the page unfilled. A valid colour also needs
    // autoFillBackground, or the palette's Window colour is not painted.
    if (background.isValid()) {
        m_view->setAutoFillBackground(true);
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, background);
        m_view->setPalette(palette);
    }
}

// View and content are the same widget, so parts go straight onto it in its own coordinates.
SPWFormPage::SPWFormPage(QWidget* page)
    : m_view(page)
    , m_content(page) {
}

FormScrollView* SPWFormPage::scrollView() const {
    // qobject_cast answers nullptr unless the view is a FormScrollView; this is how added() tells
    // a fixed page from a scrolling one.
    return qobject_cast<FormScrollView*>(m_view);
}

int SPWFormPage::width() const {
    return m_view->width();
}

// Runs after each part lands on the content. A fixed page has nothing to grow.
void SPWFormPage::added() {
    if (FormScrollView* scroll = scrollView())
        scroll->fitContentSize();
}

void SPWFormPage::prepareSkyAndLogo(int logoSide) {
    // The logo first: the page takes it when it is built, the background only when painted.
    ImageLibrary::prepare(QStringLiteral("login-logo"), QSizeF(logoSide, logoSide));
    ImageLibrary::prepare(SkyBackground, QSizeF(ScreenMetrics::size().toSize()));
}

ArtworkView* SPWFormPage::addBackground(const QString& image) {
    auto* background = new ArtworkView(image, m_content);
    // Uses the view's rect rather than the content's, so the picture covers one screen even when
    // scrolling content is taller.
    background->setGeometry(m_view->rect());
    added();
    return background;
}

QLabel* SPWFormPage::addLogo(int top, int side) {
    auto* logo = new QLabel(m_content);
    // Asked for under the same name and square side that prepareSkyAndLogo(side) renders.
    logo->setPixmap(ImageLibrary::pixmap(QStringLiteral("login-logo"), QSizeF(side, side)));
    // Centred by integer division: on a 375-wide page, a side of 100 starts at x = 137 (275 / 2).
    logo->setGeometry((width() - side) / 2, top, side, side);
    added();
    return logo;
}

Label* SPWFormPage::addCentredLine(const QString& text, const QFont& font, const QColor& color,
                                   int top, int height) {
    auto* line = new Label(text, m_content);
    line->setFont(font);
    line->setTextColor(color);
    line->setAlignment(Qt::AlignCenter);
    line->setGeometry(0, top, width(), height);
    added();
    return line;
}

Label* SPWFormPage::addHeading(const QString& heading, const QString& note) {
    // The static overload builds the labels; this one puts them on the content and lets a
    // scrolling page grow.
    Label* noteLabel = addHeading(m_content, heading, note);
    added();
    return noteLabel;
}

Label* SPWFormPage::addHeading(QWidget* parent, const QString& heading, const QString& note) {
    // Uses the parent's current width, so the parent must be sized first. A 375-wide parent gives
    // 327-wide labels, inset 24 on each side.
    const int width = parent->width();
    auto* title = new Label(heading, parent);
    title->setFont(font(20, true));
    title->setTextColor(textColor());
    title->setGeometry(24, 28, width - 48, 30);
    auto* noteLabel = new Label(note, parent);
    noteLabel->setFont(font(14));
    noteLabel->setTextColor(hintColor());
    noteLabel->setGeometry(24, 60, width - 48, 22);
    return noteLabel;
}

void SPWFormPage::styleCard(QWidget* card, const QColor& border) {
    ViewGeometry::setBackgroundColor(card, Qt::white);
    ViewGeometry::setCornerRadius(card, 12);
    ViewGeometry::setBorder(card, 1, border);
}

QWidget* SPWFormPage::addCard(int margin, int top, int rows, const QColor& border) {
    m_card = new QWidget(m_content);
    // Each row takes RowHeight plus one divider pixel, less the last divider: 3 rows give 3 × 53 −
    // 1 = 158.
    m_card->setGeometry(margin, top, width() - 2 * margin, rows * (RowHeight + 1) - 1);
    styleCard(m_card, border);
    // Both tops restart at zero, so the next fields fill this new card from its top. Earlier cards
    // take no more rows.
    m_nextRowTop = 0;
    m_lastRowTop = 0;
    added();
    return m_card;
}

void SPWFormPage::placeField(TextField* field, const QString& icon, const QString& placeholder,
                             int reserve) {
    // Fields are parented to m_card, so addCard must come first.
    Q_ASSERT(m_card);
    const int top = m_nextRowTop;
    // Only rows below the first get a divider. It sits in the spare pixel just above the row and
    // runs from the field's left edge to 16 short of the card's right.
    if (top > 0) {
        auto* divider = new QWidget(m_card);
        divider->setGeometry(FieldLeft, top - 1, m_card->width() - FieldLeft - 16, 1);
        ViewGeometry::setBackgroundColor(divider, SPWCardDividerGrey);
    }
    auto* iconView = new QLabel(m_card);
    iconView->setPixmap(ImageLibrary::pixmap(icon, QSizeF(20, 20)));
    iconView->setGeometry(16, top + 16, 20, 20);
    field->setPlaceholder(placeholder);
    field->setFont(font(16));
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                             .arg(SPWDarkText.name()));
    // The field is 40 high, 6 below the row top. Its width stops RowPadding plus reserve before
    // the right edge: on a 327-wide card with a reserve of 80, the width is 327 − 48 − 12 − 80 =
    // 187.
    field->setGeometry(FieldLeft, top + 6, m_card->width() - FieldLeft - RowPadding - reserve, 40);
    m_lastRowTop = top;
    // Row tops run 0, 53, 106…; the divider pixel lies between rows.
    m_nextRowTop = top + RowHeight + 1;
}

void SPWFormPage::placeAccessory(QWidget* accessory, int width) {
    // Right-aligned at the card's padding: a width of 80 on a 327 card starts at 235, exactly
    // where a field given a reserve of 80 ends.
    accessory->setGeometry(m_card->width() - RowPadding - width, m_lastRowTop + 10, width,
                           AccessoryHeight);
}

SPWBlueButton* SPWFormPage::addMainButton(const QString& title, int margin, int top) {
    auto* button = new SPWBlueButton(m_content);
    button->setTitle(title);
    // 46 high, inset by margin on both sides in the same way as addCard.
    button->setGeometry(margin, top, width() - 2 * margin, 46);
    added();
    return button;
}

Button* SPWFormPage::addPrompt(const QString& question, const QString& link, const QRect& linkFrame,
                               int questionLeft) {
    auto* questionLabel = new Label(question, m_content);
    questionLabel->setFont(font(14));
    questionLabel->setTextColor(hintColor());
    questionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The question runs from questionLeft to 2 pixels before the link and is right-aligned, so its
    // text ends by the link whatever its length. It shares the link's top and height, so both
    // centre on one line.
    questionLabel->setGeometry(questionLeft, linkFrame.top(), linkFrame.left() - 2 - questionLeft,
                               linkFrame.height());
    auto* button = new Button(m_content);
    button->setTitle(link);
    button->setTitleColor(SPWBlueButton::mainColor());
    button->setTitleFont(font(14, true));
    button->setGeometry(linkFrame);
    // A single added() call covers both parts.
    added();
    return button;
}

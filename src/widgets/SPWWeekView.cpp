/*
 * Shows a week as seven day buttons between two arrow buttons, starting on the Monday of the
 * current week with today selected. The selected day is the one disabled button, drawn with the
 * highlight artwork and the main colour as its title colour. Arrow taps move the whole week by
 * seven days and keep the selected position. Each change reports the index and its date through
 * the callback set by indexChanged, and layoutSubviews runs again on every resize.
 */
#include "widgets/SPWWeekView.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWWeekDayButton.h"

namespace {
constexpr qreal ArrowWidth = 20;
}

SPWWeekView::SPWWeekView(const QRectF& frame, QWidget* parent)
    : QWidget(parent) {
    if (frame.isValid())
        ViewGeometry::setFrame(this, frame);
    configViews();
}

void SPWWeekView::configViews() {
    ViewGeometry::setBackgroundColor(this, viewMainColor());

    m_leftButton = new Button(this);
    ViewGeometry::setBackgroundColor(m_leftButton, viewMainColor());
    m_leftButton->setImage(ImageLibrary::pixmap(QStringLiteral("kch-riqi-left")));
    m_leftButton->addTouchUpInside([this] { leftAction(); });

    m_rightButton = new Button(this);
    ViewGeometry::setBackgroundColor(m_rightButton, viewMainColor());
    m_rightButton->setImage(ImageLibrary::pixmap(QStringLiteral("kch-riqi-right")));
    m_rightButton->addTouchUpInside([this] { rightAction(); });

    // configWeekViews must run before layoutSubviews, which frames the inner view and the day
    // buttons it creates.
    configWeekViews();
    layoutSubviews();
}

void SPWWeekView::configWeekViews() {
    m_scrollView = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_scrollView, viewMainColor());
    m_weekButtons.clear();
    m_startDate = firstStartDate();
    for (int i = 0; i < 7; ++i) {
        Button* button = weekButtonWithTitle(titleFromDate(m_startDate.addSecs(i * DaySeconds)));
        // Each button is created without a parent, so it is moved into the inner view here.
        button->setParent(m_scrollView);
        m_weekButtons.append(button);
    }
    m_weekButtons.at(m_selectedIndex)->setEnabled(false);
}

QDateTime SPWWeekView::firstStartDate() {
    m_selectedIndex = 0;
    // Counting from yesterday turns the Sunday-first weekday number into a Monday-first index.
    const QDateTime yesterday = Clock::now().addSecs(-DaySeconds);
    // E.g. today Wednesday: yesterday is Tuesday, so w = 3, the index is 2 and the start is one
    // day before yesterday, Monday; today Monday gives w = 1, index 0 and a start of today.
    const qint64 w = weekday(yesterday);
    m_selectedIndex = w - 1;
    return yesterday.addSecs((2 - w) * DaySeconds);
}

void SPWWeekView::indexChanged(SPWWeekChangeCallback callback) {
    m_callback = std::move(callback);
}

QDateTime SPWWeekView::currentDate() const {
    return m_startDate.addSecs(m_selectedIndex * DaySeconds);
}

void SPWWeekView::setSelectAtIndex(qint64 index) {
    // The unsigned cast turns negative indexes into large ones, so one test rejects both ends;
    // unlike a tap, this does not report.
    if (quint64(index) >= quint64(m_weekButtons.size()) || index == m_selectedIndex)
        return;
    m_weekButtons.at(m_selectedIndex)->setEnabled(true);
    m_weekButtons.at(index)->setEnabled(false);
    m_selectedIndex = index;
}

void SPWWeekView::leftAction() {
    // The selected index stays, so the same weekday of the previous week is reported.
    m_startDate = m_startDate.addSecs(-WeekSeconds);
    updateWeekButtonsTitle();
    report();
}

void SPWWeekView::rightAction() {
    m_startDate = m_startDate.addSecs(WeekSeconds);
    updateWeekButtonsTitle();
    report();
}

void SPWWeekView::weekButtonAction(Button* button) {
    const qint64 index = m_weekButtons.indexOf(button);
    if (index < 0 || index == m_selectedIndex)
        return;
    m_weekButtons.at(m_selectedIndex)->setEnabled(true);
    button->setEnabled(false);
    m_selectedIndex = index;
    report();
}

void SPWWeekView::report() {
    if (m_callback)
        m_callback(m_selectedIndex, currentDate());
}

void SPWWeekView::updateWeekButtonsTitle() {
    for (int i = 0; i < m_weekButtons.size(); ++i) {
        const QString title = titleFromDate(m_startDate.addSecs(i * DaySeconds));
        m_weekButtons.at(i)->setTitle(title, Button::State::Normal);
        // Both states get the title because the selected day is the disabled button.
        m_weekButtons.at(i)->setTitle(title, Button::State::Disabled);
    }
}

Button* SPWWeekView::weekButtonWithTitle(const QString& title) {
    auto* button = new SPWWeekDayButton;
    ViewGeometry::setBackgroundColor(button, viewMainColor());
    button->setTitle(title, Button::State::Normal);
    button->setTitle(title, Button::State::Disabled);
    QFont font = button->titleFont();
    font.setPixelSize(12);
    button->setTitleFont(font);
    button->setTitleColor(Qt::white, Button::State::Normal);
    button->setTitleColor(viewMainColor(), Button::State::Disabled);
    button->addTouchUpInside([this, button] { weekButtonAction(button); });
    return button;
}

void SPWWeekView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SPWWeekView::layoutSubviews() {
    // The storyboards size the strip to the screen, so the arrows follow the screen's width.
    const qreal screenWidth = ScreenMetrics::width();
    const qreal h = ViewGeometry::height(this);
    ViewGeometry::setFrame(m_leftButton, QRectF(0, 0, ArrowWidth, h));
    // Two 20-wide arrows leave screenWidth − 40 for the days: on a 375 screen that is 335, so each
    // day is about 47.9 wide.
    ViewGeometry::setFrame(m_rightButton, QRectF(screenWidth - ArrowWidth, 0, ArrowWidth, h));
    ViewGeometry::setFrame(m_scrollView,
                           QRectF(ViewGeometry::width(m_leftButton), 0, screenWidth - 40, h));
    if (m_weekButtons.isEmpty())
        return;
    const qreal w = ViewGeometry::width(m_scrollView) / m_weekButtons.size();
    const QSizeF daySize(w, ViewGeometry::height(m_scrollView));
    // An empty size skips the lookup and leaves the selected day with a null background.
    const QPixmap selected =
        daySize.isEmpty() ? QPixmap() : ImageLibrary::pixmap(QStringLiteral("shhjl-riqi"), daySize);
    for (int i = 0; i < m_weekButtons.size(); ++i) {
        ViewGeometry::setFrame(m_weekButtons.at(i), QRectF(QPointF(i * w, 0), daySize));
        // Rendered at the button's own size so the artwork stays crisp.
        m_weekButtons.at(i)->setBackgroundImage(selected, Button::State::Disabled);
    }
}

QColor SPWWeekView::viewMainColor() {
    return SPWMainColor;
}

// Yields a Sunday-first number: Monday gives 1 % 7 + 1 = 2 and Sunday 7 % 7 + 1 = 1.
qint64 SPWWeekView::weekday(const QDateTime& date) {
    // Qt counts Monday 1 to Sunday 7.
    return date.toTimeZone(Clock::timeZone()).date().dayOfWeek() % 7 + 1;
}

QString SPWWeekView::titleFromDate(const QDateTime& date) {
    // Two lines: the two-digit day of the month, then weekString's name for the Sunday-first
    // weekday.
    return QStringLiteral("%1\n%2").arg(SPWTools::dateString(date, QStringLiteral("dd")),
                                        weekString(weekday(date)));
}

QString SPWWeekView::weekString(qint64 weekday) {
    static const char16_t* const names[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    // Out-of-range numbers give an empty string; 1 selects the first name, the one for Sunday.
    if (weekday < 1 || weekday > 7)
        return QString();
    return QString::fromUtf16(names[weekday - 1]);
}

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;
class TableView;

// Looks at the window the way a person does: what it shows, and whether its texts can be read.
namespace ScreenCheck {

// The least contrast (WCAG ratio, 1 to 21) a text needs against what lies behind it. The app's
// white on its main colour, rgb(77,201,227), gives 1.95; white on white gives 1.
inline constexpr double MinimumContrast = 1.6;

// The window as a person sees it: shown first when it is not, drawn on white at the phone's
// scale (2, so 750×1334 pixels for 375×667 points).
QImage render();
// With SPW_SCREENS_DIR set, writes render() there as <name>.png, so that the screens of a test
// run can be looked at. Answers false only when the picture could not be written.
bool capture(const QString& name);

// Every text label inside `view` (shown, with text) whose colour stands out from the background
// beneath its glyphs by less than `minimum`: the label is taken away, what lies behind the text
// is drawn, and the pixel nearest to the text's colour decides. Each entry names the label and
// its contrast; an empty list means every text can be read.
QStringList unreadableTexts(QWidget* view, double minimum = MinimumContrast);

// Every text of the window (labels, button titles) that a person cannot read whole: drawn over
// another; cut at its start (running out of its view, or out of what holds the view, on its
// leading side, or out of a wrapping label at the top); cut at its end without "…" (out of its
// view, its card or the window on its trailing side or at its foot); a label with no room to be
// drawn; a label or a small mark beside it that a button draws over; and a text field that is
// not being edited but shows the end of its text. What a list has scrolled away does not count.
// Each entry names the views and their texts; an empty list means every text stands clear and
// whole.
QStringList crowdedTexts(QWidget* window);

// The WCAG contrast ratio of two colours (alpha ignored).
double contrast(const QColor& a, const QColor& b);

// Scrolls `list` as far down as it goes and answers whether its last row then lies wholly above
// `cover` (a button floating over the list), as the window shows them.
bool lastRowScrollsClearOf(TableView* list, const QWidget* cover);
// Scrolls `list` as far down as it goes and answers whether its last row then shows whole: not
// cut off by the list's own frame, a view around it or the window. A list without rows passes.
bool lastRowScrollsIntoView(TableView* list);

// Whether a progress indicator shows anywhere in the window, on a screen's view or on the
// window itself.
bool progressShowing();

} // namespace ScreenCheck

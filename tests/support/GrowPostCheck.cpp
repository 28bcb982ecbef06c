/*
 * Implements the checks declared in GrowPostCheck.h on top of the fixture server, the platform's
 * UI classes and the Finger and PullCheck helpers. reply() builds the canned picture answers that
 * addPictureFaults() and putBack() use for a fault table. settle() polls quiet() until the
 * session's queue, the progress indicator and the image loader have been idle twice in a row.
 * mismatches() settles first, then scrolls to each row in turn, settles again and compares the
 * post cell's geometry and picture with the expected layout. picturesLeaveDragsToTheList() uses
 * shownPicture() to aim the finger and viewerShows() to tell whether a gesture opened the
 * big-image viewer.
 */
#include "support/GrowPostCheck.h"

#include "models/SPWGrowRecord.h"
#include "models/SPWSession.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/SPWGrowRecordCell.h"
#include "support/Finger.h"
#include "support/PullCheck.h"
#include "support/ScreenCheck.h"
#include "widgets/ZVCheckBigImageView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <climits>

namespace {
// Quiet means the session's handler queue has nothing running or waiting, no progress indicator
// shows, and the shared image loader has no picture pending.
bool quiet() {
    OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
    return queue.executingCount() == 0 && queue.waitingCount() == 0 &&
           !ScreenCheck::progressShowing() && ImageLoader::shared()->pendingCount() == 0;
}
// The button over the picture of the highest post of `list` whose picture shows.
Button* shownPicture(TableView* list) {
    // Starting from INT_MAX lets the first qualifying button win; because the test below is a
    // strict <, a tie keeps the cell met earlier in visibleCells().
    Button* highest = nullptr;
    int highestTop = INT_MAX;
    for (TableViewCell* cell : list->visibleCells()) {
        auto* post = qobject_cast<SPWGrowRecordCell*>(cell);
        // Skips cells that are not post cells, posts without a record or a picture address, and
        // posts whose image view is hidden.
        if (!post || !post->record() || !post->record()->img() ||
            !post->growImageView()->isVisible())
            continue;
        auto* button = post->growImageView()->findChild<Button*>(QStringLiteral("growImageButton"));
        // A button whose Finger::shownMiddle has a negative x is passed over; that same point is
        // where the drags and taps below put the finger.
        if (!button || Finger::shownMiddle(button).x() < 0)
            continue;
        // Tops are compared in the list's coordinates, so a button at -10 (partly scrolled off)
        // beats one at 40.
        const int top = button->mapTo(list, QPoint()).y();
        if (top < highestTop) {
            highest = button;
            highestTop = top;
        }
    }
    return highest;
}

// Counts the viewer as open only when one exists among the window's children and is visible, so a
// hidden viewer does not count.
bool viewerShows() {
    auto* viewer = Application::shared()->window()->findChild<ZVCheckBigImageView*>();
    return viewer && viewer->isVisible();
}
} // namespace

namespace GrowPostCheck {

void addPictureFaults() {
    QTest::addColumn<Picture>("fault");
    QTest::addColumn<bool>("comesBack");
    // Only the 404 is marked to come back at the next pull; the other two faults are not asked for
    // again.
    QTest::newRow("not found") << Picture::NotFound << true;
    QTest::newRow("a web page in its place") << Picture::WebPage << false;
    QTest::newRow("more pixels than the app decodes") << Picture::OverBudget << false;
}

QSet<QUrl> putBack(FixtureServer& server, const QList<QUrl>& addresses, bool comesBack) {
    // The picture stays unavailable, so every address is handed back for an empty-square check and
    // the server is left as it is.
    if (!comesBack)
        return QSet<QUrl>(addresses.begin(), addresses.end());
    // setReply() replaces whatever the path answered before, so each address now gives the shown
    // picture and no square has to stay empty.
    for (const QUrl& address : addresses)
        server.setReply("GET", address.path(), reply(Picture::Shown));
    return {};
}

FixtureReply reply(Picture picture) {
    FixtureReply answer;
    switch (picture) {
    case Picture::Shown: {
        answer.contentType = "image/png";
        // mismatches() compares what the square shows with the square's own pixel size, not with
        // 80×60, so a stretched picture passes and one drawn at its own size fails.
        answer.body = FixtureServer::png(QSize(80, 60), QColor(120, 200, 150));
        break;
    }
    case Picture::NotFound:
        answer.status = 404;
        answer.contentType = "text/html";
        answer.body = "<html><body><h1>404 Not Found</h1></body></html>";
        break;
    case Picture::WebPage:
        // A portal's or a proxy's page where the picture should be: 200, but no picture.
        answer.contentType = "text/html";
        answer.body = "<!DOCTYPE html><html><head><title>登录</title></head><body></body></html>";
        break;
    case Picture::OverBudget: {
        // One pixel more than the budget allows, in a few kilobytes: one bit a pixel, all blank.
        static const QByteArray huge = [] {
            const int width = 6000;
            // width × (MaximumPixels / 6000 + 1) is always above the budget, by 1 to 6000 pixels;
            // for a budget of 36,000,000 it would be 6000 × 6001, 6000 over.
            const int height = int(Image::MaximumPixels / width) + 1;
            QImage blank(width, height, QImage::Format_Mono);
            // A one-bit, all-zero image compresses to a small PNG although it has millions of
            // pixels.
            blank.fill(0);
            return FixtureServer::png(blank);
        }();
        answer.contentType = "image/png";
        answer.body = huge;
        break;
    }
    }
    return answer;
}

bool settle() {
    // The counter grows only on consecutive quiet checks and falls back to 0 on a busy one, so two
    // quiet checks with the event loop emptied between them are needed.
    for (int quietRounds = 0; quietRounds < 2;) {
        // Each wait may last up to 30 seconds, so a screen that keeps turning busy again can hold
        // this loop longer.
        if (!QTest::qWaitFor(quiet, 30000))
            return false;
        // A fill deferred to the next turn, or a reply just handled, may start something new.
        QCoreApplication::processEvents();
        quietRounds = quiet() ? quietRounds + 1 : 0;
    }
    return true;
}

QStringList mismatches(TableView* list, const QSet<QUrl>& unavailable) {
    QStringList wrong;
    // Picture squares are expected to be the screen's width high, in points.
    const qreal square = ScreenMetrics::width();
    int posts = 0;
    // The rows themselves may still be on their way (a reload empties the page first).
    if (!settle())
        return {QStringLiteral("the screen did not settle")};
    for (int row = 0; row < list->numberOfRows(0); ++row) {
        const IndexPath path{0, row};
        // Scrolling and then settling lets the row's picture be asked for and finish before its
        // cell is read.
        list->scrollToRow(path);
        if (!settle())
            return {QStringLiteral("the screen did not settle at row %1").arg(row)};
        auto* cell = qobject_cast<SPWGrowRecordCell*>(list->cellForRow(path));
        // A row without a post cell is skipped and does not count toward `posts`.
        if (!cell)
            continue;
        ++posts;
        const auto say = [&](const QString& what) {
            wrong.append(QStringLiteral("row %1: %2").arg(row).arg(what));
        };
        const std::shared_ptr<SPWGrowRecord> record = cell->record();
        if (!record) {
            say(QStringLiteral("no post drawn"));
            continue;
        }
        // The text's foot (its top when the post has none), then the post's foot.
        const QRect text = cell->growTextLabel()->geometry();
        // QRect::bottom() is top + height - 1, so the foot is worked out from top + height: a
        // label at 400 that is 50 high gives 470 with the 20-point foot.
        const qreal drawn = text.top() + text.height() + 20;
        const qreal height = list->rectForRow(path).height();
        // The row's height may differ from the drawn foot by up to one point, but the cell's own
        // height must equal it once rounded.
        if (qAbs(height - drawn) > 1 || cell->height() != qRound(height))
            say(QStringLiteral("the row is %1 high, its cell %2, and draws %3")
                    .arg(height)
                    .arg(cell->height())
                    .arg(drawn));
        // A post without a picture address has no square to check.
        if (!record->img())
            continue;
        ImageView* picture = cell->growImageView();
        const QRect block = picture->geometry();
        if (!picture->isVisibleTo(cell) || block.height() != qRound(square) ||
            text.top() != block.bottom() + 1 + 10)
            say(QStringLiteral("the picture's square is %1 high at %2, %3, the text at %4")
                    .arg(block.height())
                    .arg(block.top())
                    .arg(picture->isVisibleTo(cell) ? "shown" : "hidden")
                    .arg(text.top()));
        const bool missing = unavailable.contains(*record->img());
        // The expected pixels are the square's size times the pixel ratio, so a 360×360 square at
        // ratio 3 must show exactly 1080×1080.
        const QSize pixels = (QSizeF(picture->size()) * ScreenMetrics::pixelRatio()).toSize();
        // At most one picture entry per row: still loading is reported first, and otherwise only
        // the check that fits the address's availability runs.
        if (picture->isLoading())
            say(QStringLiteral("the picture is still on its way"));
        else if (missing && !picture->image().isNull())
            say(QStringLiteral("the square of a picture that cannot be had is not empty"));
        else if (!missing && picture->image().pixelSize() != pixels)
            say(QStringLiteral("the square shows %1×%2 pixels, not the whole picture")
                    .arg(picture->image().pixelSize().width())
                    .arg(picture->image().pixelSize().height()));
    }
    // A list with no post cell gives one entry, so an empty result never comes from an empty list.
    if (!posts)
        wrong.append(QStringLiteral("no post row"));
    return wrong;
}

bool picturesLeaveDragsToTheList(TableView* list, QString* failure) {
    const PullCheck::FirstRow firstRow = [list] { return list->cellForRow({0, 0}); };
    if (!PullCheck::settled(list) || !shownPicture(list)) {
        *failure = QStringLiteral("no post's picture shows on the settled list");
        return false;
    }
    // A lambda is passed instead of the button so that PullCheck looks up the highest shown
    // picture again whenever it calls it.
    if (!PullCheck::pullKeepsTheTop(list, firstRow, failure, 180,
                                    [list] { return shownPicture(list); }))
        return false;
    if (viewerShows()) {
        *failure = QStringLiteral("a pull from a picture opened it");
        return false;
    }
    constexpr int Push = 150;
    // A QPointer reads as null if the button is deleted, instead of dangling.
    QPointer<Button> picture = shownPicture(list);
    // The expected offset is capped at the list's end: at 900 with a maximum of 1000 it is 1000,
    // not 1050.
    const qreal expected =
        std::min(list->contentOffset().y() + Push, list->maximumContentOffset().y());
    if (!picture || !Finger::drag(picture, Finger::shownMiddle(picture), QPoint(0, -Push)) ||
        !PullCheck::settled(list)) {
        *failure = QStringLiteral("the finger could not push the list up from a picture");
        return false;
    }
    // The comparison is exact, so the list must move precisely as far as the finger did, no more
    // and no less.
    if (list->contentOffset().y() != expected) {
        *failure = QStringLiteral("pushed up from a picture the list is at %1, not at %2")
                       .arg(list->contentOffset().y())
                       .arg(expected);
        return false;
    }
    if (viewerShows()) {
        *failure = QStringLiteral("a push from a picture opened it");
        return false;
    }
    // Looked up again after the push, since the highest picture now shown may belong to another
    // post.
    picture = shownPicture(list);
    if (!picture || !Finger::tap(picture, Finger::shownMiddle(picture)) || !viewerShows()) {
        *failure = QStringLiteral("a tap on a picture did not open it");
        return false;
    }
    return true;
}

} // namespace GrowPostCheck

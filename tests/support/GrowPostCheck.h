#pragma once

#include "support/FixtureServer.h"

#include <QSet>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <functional>

class TableView;

// The growth posts of a list as a person sees them once everything has come in: the three lists
// that show posts (the growth list, the parent's home, the child's page) are checked alike.
namespace GrowPostCheck {

// A post's picture as the server may give it: the picture itself, or one of the ways it cannot
// be had (not found, a web page in its place, a picture with more pixels than the app decodes).
enum class Picture { Shown, NotFound, WebPage, OverBudget };

FixtureReply reply(Picture picture);

// The rows of a data table of the ways a post's picture cannot be had: the column "fault" (a
// Picture) and "comesBack", whether the picture can be had at the next pull (a whole reply that
// gave no picture, refused for its size or no picture at all, is not asked for again, and its
// square stays empty).
void addPictureFaults();

// Before the next pull: where the picture comes back, `server` answers each address with it; the
// addresses whose picture still cannot be had then, to check their squares empty.
QSet<QUrl> putBack(FixtureServer& server, const QList<QUrl>& addresses, bool comesBack);

// Waits until the screen has settled: no request queued or running, no progress showing and no
// picture on its way, twice in a row with the event loop emptied between, so that what a
// finished reply or picture set going has come in too. False when it did not settle in time.
bool settle();

// Every post row of `list` (a row whose cell is an SPWGrowRecordCell), each scrolled into view
// and checked once the screen has settled there: the row is as high as its cell draws (its text's
// foot and the post's 20-point foot), a post with a picture address keeps its square the
// screen's width high with the text under it, and the square is empty for an address in
// `unavailable` and shows the whole picture for any other. Each entry names a row and what is
// wrong with it; an empty list means every post agrees. A list without post rows says so.
QStringList mismatches(TableView* list, const QSet<QUrl>& unavailable);

// A finger on a post's picture, the highest one the list shows at its top: pulled down from it
// the list refreshes once and rests where it was (PullCheck::pullKeepsTheTop), pushed up from it
// the list scrolls as far as the finger went, and neither opens the picture; a tap on it does.
// Answers false with the reason in `failure` (for QVERIFY2).
bool picturesLeaveDragsToTheList(TableView* list, QString* failure);

} // namespace GrowPostCheck

// Fails the test, naming every mismatch, unless the posts of `list` agree (mismatches()).
#define SPW_VERIFY_POSTS_AGREE(list, ...)                                                          \
    do {                                                                                           \
        const QStringList wrongPosts = GrowPostCheck::mismatches(list, __VA_ARGS__);               \
        QVERIFY2(wrongPosts.isEmpty(), qPrintable(wrongPosts.join(QStringLiteral("; "))));         \
    } while (false)

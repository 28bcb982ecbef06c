#pragma once

#include "widgets/SPWArtworkList.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class CollectionView;
class CollectionViewDataSource;
class CollectionViewDelegate;
class QWidget;
class SPWChildAvatarView;
class SPWClassRecord;

// What the staff's two pages of a class (the director's class page and the teacher's home) build
// alike: a grid of the class's children below one header about the class, the header's teacher
// strip, today's leave avatars and the count of children present. Each page keeps its own
// layout, texts, marks and next steps.
namespace SPWClassGrid {

// The grid of children on `page` ("childrenGrid"): avatar tiles and the header's container,
// both registered under `identifier`.
CollectionView* make(QWidget* page, const QString& identifier, CollectionViewDataSource* dataSource,
                     CollectionViewDelegate* delegate);
// The grid's header container with `header` at its top, in the header's colour; the bare
// container while there is no header.
QWidget* headerView(CollectionView* grid, const QString& identifier, QWidget* header);
// Takes a header off the screen for good, so that the next one can be stacked at once.
void discardHeader(QWidget* header);

// The tile of child `row` with the child's picture and name; its flag and red dot are the
// page's to set. Nullptr when the grid hands out no tile.
SPWChildAvatarView* childTile(CollectionView* grid, const QString& identifier,
                              const SPWClassRecord& record, int row);

// The class's teachers, a white strip 94 high scrolling sideways inside (the scroll view named
// `scrollName`). A tile shows the waiting mark only when `markAuditing` and the teacher waits
// for approval; a tap on tile i calls `tapped` with i.
QWidget* makeTeacherStrip(qreal width, const SPWClassRecord& record, const QString& scrollName,
                          bool markAuditing, std::function<void(int index)> tapped);

// The avatars of today's children on leave on `row`, leftward from 16 points before its right
// edge, centred at `centerY`: the first request's child is rightmost, and four or more show
// three and the "more" mark. Taps pass through them.
void addLeaveAvatars(QWidget* row, const SPWClassRecord& record, qreal centerY);

// The grey row, 38 high, with the children present ("<present>/<class size>") on a rule; the
// count's label is `labelHeight` high, centred on the rule.
QWidget* makeChildCountRow(qreal width, const SPWClassRecord& record, qreal labelHeight);

// The faces and pictures of the grid's tiles (childTile()), and of the header's parts above
// (the teacher strip with its tiles, the leave avatars, the count row): a page loads them ahead
// with its own.
SPWArtworkList tileArtwork();
SPWArtworkList headerArtwork();

} // namespace SPWClassGrid

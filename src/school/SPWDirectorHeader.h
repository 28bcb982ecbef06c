#pragma once

#include "widgets/SPWArtworkList.h"

#include <QWidget>
#include <functional>

class Button;
class SPWDirectorViewModel;

// The plain pieces the director's home builds its header and its page from.
namespace SPWDirectorViews {
// A view with a frame and, when `color` is valid, that background.
QWidget* makeView(const QRectF& frame, const QColor& color, QWidget* parent);
// A clear button over a frame, for an area that answers a tap.
Button* makeTapArea(const QRectF& frame, QWidget* parent, std::function<void()> action);
} // namespace SPWDirectorViews

// The header of the director's home, above the class cards, built from the view model after a
// load: a clear tap area over the school picture (which lies under the list) with the school's
// name on its shade, the two panels of today's leave and last month's ratings, the sort bar when
// the school has classes, and the invitation block while it lacks classes or teachers. The
// header draws and forwards taps; what a tap opens is the home's.
//
// artwork() lists every face and picture the header draws; the home loads the same list ahead
// while its reply travels.
class SPWDirectorHeader : public QWidget {
public:
    struct Actions {
        std::function<void()> banner;
        std::function<void()> leavePanel;
        std::function<void()> ratingPanel;
        std::function<void(int optionIndex, quint64 direction)> sort;
        std::function<void()> invitation;
    };

    static constexpr qreal BannerHeight = 200;

    SPWDirectorHeader(const SPWDirectorViewModel& model, qreal width, Actions actions,
                      QWidget* parent = nullptr);

    static SPWArtworkList artwork();

private:
    QWidget* buildPanel(const QRectF& frame, const QString& caption, const QString& figures);
    QWidget* buildInvitation(const SPWDirectorViewModel& model, qreal y);

    Actions m_actions;
};

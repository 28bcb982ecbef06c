/*
 * Lists up to MostPictures readable picture files of one folder, sorted by modification time, and
 * shows a square thumbnail of each as a button in a grid under a fixed bar. A tap goes to
 * select(), which moves the blue border and enables the choose button. choose() decodes the whole
 * file again before handing the path on. layoutGrid() places every child from the widget's current
 * size and runs again on each resize. close() hides the view and schedules its deletion before any
 * callback runs.
 */
#include "platform/ui/PhotoAlbumView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>

namespace {
constexpr qreal BarHeight = 64;
constexpr int Columns = 4;
constexpr qreal Spacing = 2;

// File names the album lists; what a name promises is checked only when the picture is chosen.
const QStringList& pictureNames() {
    static const QStringList names{"*.jpg", "*.jpeg", "*.png", "*.heic",
                                   "*.bmp", "*.gif",  "*.webp"};
    return names;
}

QStringList picturesIn(const QString& folder) {
    if (folder.isEmpty())
        return {};
    // QDir::Readable drops files the process cannot read, and QDir::Time puts the most recently
    // modified first.
    const QFileInfoList files =
        QDir(folder).entryInfoList(pictureNames(), QDir::Files | QDir::Readable, QDir::Time);
    QStringList paths;
    for (const QFileInfo& file : files) {
        // Stops at MostPictures; since the list is already sorted, the newest files are the ones
        // kept.
        if (paths.size() == PhotoAlbumView::MostPictures)
            break;
        paths << file.absoluteFilePath();
    }
    return paths;
}

// The picture shrunk while it is read (a camera photo is never decoded whole for a tile), cut
// to a square and turned upright; a null pixmap when the file is not a picture or one too large
// to decode.
QPixmap thumbnail(const QString& path, qreal side) {
    // Tile side in device pixels: a 375-point screen gives (375 − 6) / 4 = 92.25 points, and at a
    // ratio of 2 that is int(184.5) = 184 pixels.
    const int pixels = int(side * ScreenMetrics::pixelRatio());
    // From the stored size, keeps the aspect ratio and lets the shorter side reach the tile:
    // 4000×3000 at 184 gives about 245×184.
    const Image picture = Image::fromFile(path, [pixels](const QSize& stored) {
        return stored.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding);
    });
    if (picture.isNull())
        return {};
    QImage image = picture.uprightBitmap();
    // A picture smaller than its tile still fills it.
    if (image.width() < pixels || image.height() < pixels)
        image =
            image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Cuts the centred square: for 245×184 at 184 pixels, x = (245 − 184) / 2 = 30, y = 0, size
    // 184×184.
    QImage square =
        image.copy(QRect((image.width() - std::min(image.width(), pixels)) / 2,
                         (image.height() - std::min(image.height(), pixels)) / 2,
                         std::min(image.width(), pixels), std::min(image.height(), pixels)));
    QPixmap pixmap = QPixmap::fromImage(square);
    // Marks the pixmap as device pixels so it draws at the tile's size in points.
    pixmap.setDevicePixelRatio(ScreenMetrics::pixelRatio());
    return pixmap;
}

Button* barButton(const QString& name, const QString& title, QWidget* parent) {
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setTitle(title);
    button->setTitleColor(SystemColors::Blue);
    button->setTitleColor(QColor(199, 199, 204), Button::State::Disabled);
    QFont font = button->titleFont();
    font.setPixelSize(17);
    button->setTitleFont(font);
    return button;
}
} // namespace

PhotoAlbumView::PhotoAlbumView(QWidget* window, const QString& folder, const QString& title)
    : QWidget(window)
    , m_paths(picturesIn(folder)) {
    setObjectName(QStringLiteral("photoAlbum"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_cancelButton = barButton(QStringLiteral("albumCancel"), QStringLiteral("取消"), this);
    // close(false) runs the cancel callback, if one is set.
    m_cancelButton->addTouchUpInside([this] { close(false); });
    m_chooseButton = barButton(QStringLiteral("albumChoose"), QStringLiteral("选择"), this);
    // Stays disabled until select() marks a picture.
    m_chooseButton->setEnabled(false);
    m_chooseButton->addTouchUpInside([this] { choose(); });
    m_title = new Label(title, this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);

    m_grid = new ScrollView(this);
    m_grid->setAlwaysBounceVertical(true);
    // Tiles are sized from the screen's width because this widget has no geometry yet; layoutGrid
    // later frames them from the actual width.
    const qreal side = (ScreenMetrics::width() - (Columns - 1) * Spacing) / Columns;
    for (int i = 0; i < m_paths.size(); ++i) {
        auto* picture = new Button(m_grid->contentView());
        picture->setObjectName(QStringLiteral("albumPicture%1").arg(i));
        const QPixmap tile = thumbnail(m_paths[i], side);
        if (tile.isNull()) {
            // Still listed, so that choosing it can say why it cannot be used.
            ViewGeometry::setBackgroundColor(picture, QColor(229, 229, 234));
            picture->setTitle(QFileInfo(m_paths[i]).fileName());
            picture->setTitleColor(QColor(110, 110, 115));
            QFont font = picture->titleFont();
            font.setPixelSize(10);
            picture->setTitleFont(font);
        } else {
            picture->setBackgroundImage(tile);
        }
        // Each button captures its own index, which is also its position in m_paths and
        // m_pictures.
        picture->addTouchUpInside([this, i] { select(i); });
        m_pictures << picture;
    }
    // An empty folder, or an empty folder path, shows a notice instead of tiles; m_emptyText stays
    // null otherwise, which layoutGrid checks.
    if (m_paths.isEmpty()) {
        m_emptyText = new Label(QStringLiteral("相册里没有照片"), this);
        m_emptyText->setObjectName(QStringLiteral("albumEmpty"));
        m_emptyText->setAlignment(Qt::AlignCenter);
        m_emptyText->setTextColor(QColor(142, 142, 147));
    }
    // Geometry is set before layoutGrid so that the first layout uses the window's width.
    setGeometry(window->rect());
    layoutGrid();
    show();
    raise();
}

QString PhotoAlbumView::defaultFolder() {
    const QString named = qEnvironmentVariable("SPWAPP_PICTURES");
    if (!named.isEmpty())
        return named;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

PhotoAlbumView* PhotoAlbumView::shownOver(QWidget* window) {
    // Searches only the window's direct children, where the constructor places the album.
    return window ? window->findChild<PhotoAlbumView*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

Button* PhotoAlbumView::pictureButton(int index) const {
    // QList::value gives nullptr for an index out of range.
    return m_pictures.value(index);
}

void PhotoAlbumView::resizeEvent(QResizeEvent*) {
    layoutGrid();
}

void PhotoAlbumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRectF(0, 0, width(), BarHeight), SystemColors::BarGrey);
    // A half-point line at the foot of the bar separates it from the grid.
    painter.fillRect(QRectF(0, BarHeight - 0.5, width(), 0.5), QColor(178, 178, 178));
}

void PhotoAlbumView::layoutGrid() {
    const qreal w = width();
    // The bar keeps the status bar's 20 points free, as a screen's navigation bar does.
    ViewGeometry::setFrame(m_cancelButton, QRectF(8, 20, 60, 44));
    ViewGeometry::setFrame(m_chooseButton, QRectF(w - 68, 20, 60, 44));
    // The title takes the width between the two button columns: 375 wide gives x from 76 to 299.
    // It never goes negative on a narrow view.
    ViewGeometry::setFrame(m_title, QRectF(76, 20, std::max<qreal>(0, w - 152), 44));
    ViewGeometry::setFrame(m_grid,
                           QRectF(0, BarHeight, w, std::max<qreal>(0, height() - BarHeight)));
    const qreal side = (w - (Columns - 1) * Spacing) / Columns;
    // Tile i sits at column i % 4 and row i / 4, so tile 5 is at column 1, row 1.
    for (int i = 0; i < m_pictures.size(); ++i)
        ViewGeometry::setFrame(m_pictures[i], QRectF((i % Columns) * (side + Spacing),
                                                     (i / Columns) * (side + Spacing), side, side));
    // Rows round up: 5 tiles give 2 rows, and a content height of 2 × side + 2.
    const int rows = int((m_pictures.size() + Columns - 1) / Columns);
    m_grid->setContentSize(QSizeF(w, rows > 0 ? rows * side + (rows - 1) * Spacing : 0));
    if (m_emptyText)
        ViewGeometry::setFrame(m_emptyText, QRectF(0, BarHeight + 120, w, 30));
}

void PhotoAlbumView::select(int index) {
    // Clears the border of the earlier selection, if there is one.
    if (m_selected >= 0 && m_selected < m_pictures.size())
        ViewGeometry::setBorder(m_pictures[m_selected], 0, QColor());
    m_selected = index;
    // The only caller is a tile's own handler, so index is a tile that exists.
    ViewGeometry::setBorder(m_pictures[index], 3, SystemColors::Blue);
    m_chooseButton->setEnabled(true);
}

void PhotoAlbumView::choose() {
    if (m_selected < 0)
        return;
    // The path is copied out before close() schedules the widget's deletion.
    const QString path = m_paths[m_selected];
    // Read whole: a name that promises a picture, or a header that does, is not enough.
    if (Image::fromFile(path).isNull()) {
        // The album stays open with the selection kept, so another picture can be tapped.
        ProgressOverlay::showToast(notAPictureText(), this);
        return;
    }
    // The callback is moved out before close(), so it runs from this frame after the album is
    // hidden.
    Chosen chosen = std::move(m_chosen);
    close(true);
    if (chosen)
        chosen(path);
}

void PhotoAlbumView::close(bool chose) {
    // The widget is hidden at once and deleted only once the event loop runs, so the lines after
    // this one still run on a live object.
    hide();
    deleteLater();
    if (!chose && m_cancelled) {
        // Moved into a local before the call, so the callback runs from a copy this frame owns.
        auto cancelled = std::move(m_cancelled);
        cancelled();
    }
}

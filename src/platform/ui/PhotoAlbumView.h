#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class Button;
class Label;
class ScrollView;

// The phone's photo album, as the picker shows it: a screen over the whole window with a bar
// ("取消", the title, "选择") and a grid of the pictures in one folder, newest first. A tap
// marks a picture and "选择" hands it on; a file that cannot be read as a picture says so and
// keeps the album open. Deletes itself when it closes either way.
class PhotoAlbumView : public QWidget {
    Q_OBJECT
public:
    using Chosen = std::function<void(const QString& path)>;

    // The most pictures the grid lists, so a large folder still opens at once.
    static constexpr int MostPictures = 120;
    // What the album says for a file that is not a picture.
    static QString notAPictureText() {
        return QStringLiteral("这个文件不是图片，无法使用，请选择其他照片");
    }

    PhotoAlbumView(QWidget* window, const QString& folder, const QString& title);

    // The folder the album shows: $SPWAPP_PICTURES when set (scripts/run names the sandbox's
    // demo pictures), else the user's picture folder.
    static QString defaultFolder();
    // The album open over `window`, if any.
    static PhotoAlbumView* shownOver(QWidget* window);

    void onChosen(Chosen chosen) { m_chosen = std::move(chosen); }
    void onCancelled(std::function<void()> cancelled) { m_cancelled = std::move(cancelled); }

    QStringList paths() const { return m_paths; }
    Button* pictureButton(int index) const;
    Button* cancelButton() const { return m_cancelButton; }
    Button* chooseButton() const { return m_chooseButton; }
    int selectedIndex() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutGrid();
    void select(int index);
    void choose();
    void close(bool chose);

    QStringList m_paths;
    QList<Button*> m_pictures;
    int m_selected = -1;
    Button* m_cancelButton = nullptr;
    Button* m_chooseButton = nullptr;
    Label* m_title = nullptr;
    Label* m_emptyText = nullptr;
    ScrollView* m_grid = nullptr;
    Chosen m_chosen;
    std::function<void()> m_cancelled;
};

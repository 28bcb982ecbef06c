#include "platform/services/AlbumPhotoSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PhotoAlbumView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes a picture of the size and colour, dated `minutesAgo` so the album's order is known.
void writePicture(const QString& path, QSize size, QColor color, int minutesAgo) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                             QFileDevice::FileModificationTime));
}
} // namespace

class PhotoAlbumTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;
    QPointer<ViewController> m_screen;
    int m_answers = 0;
    Image m_photo;
    QVariantMap m_info;

    Window* window() { return Application::shared()->window(); }

    // The album as a screen opens it: the photo source asked over the screen's view.
    PhotoAlbumView* openAlbum() {
        m_screen = new ViewController;
        Application::shared()->setRootViewController(m_screen);
        Application::shared()->makeKeyAndVisible();
        AlbumPhotoSource source;
        source.pickPhoto(PhotoSource::SourceType::PhotoLibrary, m_screen->view(), m_screen,
                         [this](const Image& photo, const QVariantMap& info) {
                             ++m_answers;
                             m_photo = photo;
                             m_info = info;
                         });
        return PhotoAlbumView::shownOver(window());
    }

    bool albumClosed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return PhotoAlbumView::shownOver(window()) == nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        ProgressOverlay::setToastDurationMs(1);
        qputenv("SPWAPP_PICTURES", m_folder.path().toUtf8());
    }
    void init() {
        m_answers = 0;
        m_photo = Image();
        m_info.clear();
        ProgressOverlay::clearRecentToasts();
        for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files))
            QFile::remove(m_folder.filePath(name));
    }
    void cleanup() {
        if (PhotoAlbumView* album = PhotoAlbumView::shownOver(window()))
            delete album;
        Application::shared()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The album fills the phone's window with the folder's pictures, newest first; a tap marks
    // one and "选择" hands it on, as stored, with its file.
    void aTappedPictureIsChosen() {
        writePicture(m_folder.filePath("old.png"), QSize(40, 30), Qt::red, 10);
        writePicture(m_folder.filePath("new.jpg"), QSize(30, 40), Qt::blue, 1);
        QFile::copy(m_folder.filePath("old.png"), m_folder.filePath("notes.txt"));
        PhotoAlbumView* album = openAlbum();
        QVERIFY(album);
        QCOMPARE(album->geometry(), window()->rect());
        QCOMPARE(album->paths(),
                 (QStringList{m_folder.filePath("new.jpg"), m_folder.filePath("old.png")}));
        QVERIFY(!album->chooseButton()->isEnabled());
        QCOMPARE(album->cancelButton()->title(), QString("取消"));
        QCOMPARE(album->chooseButton()->title(), QString("选择"));
        ScreenCheck::capture("platform-photo-album");

        QVERIFY(Finger::tap(album->pictureButton(1)));
        QCOMPARE(album->selectedIndex(), 1);
        QVERIFY(Finger::tap(album->chooseButton()));
        QVERIFY(albumClosed());
        QTRY_COMPARE(m_answers, 1);
        QCOMPARE(m_photo.size(), QSize(40, 30));
        QCOMPARE(m_info.value(AlbumPhotoSource::PathKey).toString(), m_folder.filePath("old.png"));
    }

    // Cancel closes the album and answers nothing; so does choosing before any picture is marked.
    void cancelAnswersNothing() {
        writePicture(m_folder.filePath("one.png"), QSize(20, 20), Qt::green, 1);
        PhotoAlbumView* album = openAlbum();
        QVERIFY(album);
        Finger::tap(album->chooseButton()); // disabled: nothing marked yet
        QVERIFY(!albumClosed());
        QVERIFY(Finger::tap(album->cancelButton()));
        QVERIFY(albumClosed());
        QCoreApplication::processEvents();
        QCOMPARE(m_answers, 0);
    }

    // A file named like a picture that is none: the album says so in Chinese and stays open for
    // another choice; an empty folder says it has no photos.
    void aFileThatIsNoPictureIsRefused() {
        QFile broken(m_folder.filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture at all");
        broken.close();
        PhotoAlbumView* album = openAlbum();
        QVERIFY(album);
        QVERIFY(Finger::tap(album->pictureButton(0)));
        QVERIFY(Finger::tap(album->chooseButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(),
                     QStringList{PhotoAlbumView::notAPictureText()});
        QVERIFY(!albumClosed());
        QCOMPARE(m_answers, 0);
        QTRY_VERIFY(ProgressOverlay::overlays(album).isEmpty()); // the toast goes by itself
        QVERIFY(Finger::tap(album->cancelButton()));
        QVERIFY(albumClosed());

        QFile::remove(m_folder.filePath("broken.jpg"));
        album = openAlbum();
        QVERIFY(album);
        auto* empty = album->findChild<QLabel*>("albumEmpty");
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QString("相册里没有照片"));
    }
};

QTEST_MAIN(PhotoAlbumTest)
#include "tst_photoalbum.moc"

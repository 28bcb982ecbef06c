/*
 * Checks that every image name the app can ask for resolves to artwork in ImageLibrary, and that
 * the first screens' artwork preparation logs no unknown-name errors. everyNameHasArtwork joins
 * two sets of names. One comes from a regex scan of the source tree for literal names. The other
 * comes from models, whose names are built at run time. The second test routes log output into a
 * local list while five screens prepare their artwork, then waits for the global thread pool
 * before checking the list.
 */
#include "account/SPWLoginViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "family/SPWParentHomeViewController.h"
#include "models/SPWLiveRecord.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageLibrary.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "widgets/SPWTextField.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThreadPool>

// Every image name the code asks for must have artwork: a missing one would show the
// placeholder on a user's screen.
class ArtworkTest : public QObject {
    Q_OBJECT

    static QSet<QString> namesInSources() {
        QSet<QString> names;
        // Only names written as a QStringLiteral directly inside the call are caught. A name held
        // in a variable or built at run time is missed here and has to come from namesFromModels.
        const QRegularExpression call(QStringLiteral(
            "ImageLibrary::(?:pixmap|icon|image)\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)"));
        // Option looks and record icons handed on by name before they reach the library.
        const QRegularExpression named(
            QStringLiteral("QStringLiteral\\(\"((?:shhjl|shengri)-[a-z-]+|[a-z-]+-(?:weixuan|"
                           "xuanzhong|jinyong))\"\\)"));
        // SPW_SOURCE_DIR is pasted into the literal at compile time, and every .cpp and .h file
        // under src is walked recursively.
        QDirIterator it(QStringLiteral(SPW_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Unreadable files are skipped silently; the size check in everyNameHasArtwork guards
            // against a scan that found nothing at all.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = call.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
            for (auto m = named.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
        }
        return names;
    }

    static QSet<QString> namesFromModels() {
        QSet<QString> names{SPWTextField::clearImageName()};
        for (const auto& record : SPWLiveRecord::localLiveRecord()) {
            names.insert(record->recordImageName());
            // A record's count image depends on its condition, so the test steps through
            // conditions 0 to 4 to collect every image a record can show. A condition with no
            // image yields an empty result and adds nothing.
            for (const char* condition : {"0", "1", "2", "3", "4"}) {
                record->setCondition(QString::fromLatin1(condition));
                if (const auto image = record->countImage())
                    names.insert(*image);
            }
        }
        for (const auto& option : SPWLiveRecord::toiletOptions())
            names.insert(option.imageName);
        // Drops the empty name that a record or option without an image would add, so it is not
        // reported as missing.
        names.remove(QString());
        return names;
    }

private Q_SLOTS:
    void everyNameHasArtwork() {
        const QSet<QString> fromSources = namesInSources();
        QVERIFY(fromSources.size() >= 4); // the scan itself works
        const QSet<QString> all = fromSources | namesFromModels();
        QStringList missing;
        for (const QString& name : all)
            if (!ImageLibrary::contains(name))
                missing.append(name);
        // Sorting keeps the failure message in a stable order from run to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // What the first screens render ahead names artwork that exists: a wrong name would render
    // nothing ahead and leave the work to the first frame.
    void firstScreensRenderExistingArtworkAhead() {
        QStringList reported;
        // Only critical messages mentioning an unknown image are kept; other log output is
        // ignored.
        Log::setSink([&](QtMsgType type, const QString& line) {
            if (type == QtCriticalMsg && line.contains(QStringLiteral("No image named")))
                reported.append(line);
        });
        SPWLoginViewController::prepareArtwork();
        SPWWelcomeViewController::prepareArtwork();
        SPWDirectorViewController::prepareArtwork();
        SPWTeacherHomeViewController::prepareArtwork();
        SPWParentHomeViewController::prepareArtwork();
        // Restores the default sink, because the lambda captures the local list by reference and
        // must not outlive this test.
        Log::setSink({});
        // Lets work that the prepare calls queued on the global pool finish before the result is
        // checked.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(ArtworkTest)
#include "tst_artwork.moc"

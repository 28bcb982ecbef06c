/*
 * Tests WriteBehind, which lets KeyedArchive, Keychain and UserDefaults writes be read back at
 * once while the disk write waits. WriteBehind::setHeld(true) keeps pending writes off disk and
 * flush pushes them out, so each test writes, compares the in-process view with the disk view,
 * then releases and flushes. onDisk reads a copy of the file so that a pending write for the real
 * path cannot answer the read. The last test reruns the binary as a child that writes in a loop
 * until killed, checking that no torn file is ever left.
 */
#include "platform/foundation/Folders.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WriteBehind.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <cstdio>

namespace {
// Builds an archive of class "SPWUserInfo" whose bulk property holds bulk copies of the name's
// first character, so 4 << 20 gives a 4 MiB payload.
KeyedArchive::Object archiveOf(const QString& name, int bulk = 0) {
    return {QStringLiteral("SPWUserInfo"),
            QVariantMap{{"name", name}, {"bulk", QByteArray(bulk, name.at(0).toLatin1())}}};
}

// What the disk holds, past anything still waiting to be written.
std::optional<KeyedArchive::Object> onDisk(const QString& path) {
    QFile file(path);
    // A missing or unreadable file means nothing is on disk.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString copy = path + ".copy";
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(copy);
    QFile(path).copy(copy);
    // Reading the copy's path bypasses any pending write kept for the original path.
    return KeyedArchive::read(copy);
}

QString nameIn(const std::optional<KeyedArchive::Object>& object) {
    return object ? object->properties.value("name").toString() : QStringLiteral("-");
}
} // namespace

class WriteBehindTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Releases holding after every test so that a test failing while held does not keep later
    // tests' writes off disk.
    void cleanup() { WriteBehind::setHeld(false); }

    // What was written is read back at once in this process, while the disk still holds the
    // old file; the writes of one file waiting together reach the disk as the last of them.
    void writesAreReadAtOnceAndReachTheDiskInOrder() {
        TestEnvironment environment;
        const QString path = Folders::library() + "/SPWCached";
        QVERIFY(KeyedArchive::write(path, archiveOf("old")));
        // Flushes so the disk holds "old" before holding starts.
        WriteBehind::flush();
        QCOMPARE(nameIn(onDisk(path)), QString("old"));

        WriteBehind::setHeld(true);
        // Writing no object clears the archive, so the read right after gives nothing, shown as
        // "-".
        QVERIFY(KeyedArchive::write(path, std::nullopt));
        QCOMPARE(nameIn(KeyedArchive::read(path)), QString("-"));
        QVERIFY(KeyedArchive::write(path, archiveOf("new")));
        QVERIFY(Keychain::setString("SPWKeyUID", QString("1001")));
        QVERIFY(Keychain::setString("SPWAPP_KEY", std::nullopt));
        QCOMPARE(nameIn(KeyedArchive::read(path)), QString("new"));
        QCOMPARE(Keychain::string("SPWKeyUID"), std::optional<QString>("1001"));
        QCOMPARE(Keychain::string("SPWAPP_KEY"), std::nullopt);
        // While held, the disk still holds "old" and the keychain item file has not been created.
        QCOMPARE(nameIn(onDisk(path)), QString("old"));
        QVERIFY(!QFile::exists(Keychain::pathForAccount("SPWKeyUID")));

        WriteBehind::setHeld(false);
        WriteBehind::flush();
        QVERIFY(!WriteBehind::pending(path));
        QCOMPARE(nameIn(onDisk(path)), QString("new"));
        QVERIFY(QFile::exists(Keychain::pathForAccount("SPWKeyUID")));
        // 0x0077 masks Qt's group and other permission bits, so the written file must be open to
        // its owner only.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(Keychain::string("SPWKeyUID"), std::optional<QString>("1001"));
    }

    // Settings set while their file waits are read back at once; the file gets every key set
    // meanwhile, the last value of each, and a key set again during a write keeps its value.
    void settingsAreReadAtOnceAndWrittenTogether() {
        TestEnvironment environment;
        UserDefaults defaults = UserDefaults::standard();
        defaults.setString("kept", QString("on disk"));
        defaults.setString("OnlineParam", QString("1"));
        // Puts "kept" and "OnlineParam" = "1" on disk before holding starts.
        WriteBehind::flush();

        WriteBehind::setHeld(true);
        defaults.setString("OnlineParam", QString("0"));
        defaults.setValue("IS_SHOW_WELCOME", true);
        defaults.remove("kept");
        QCOMPARE(defaults.string("OnlineParam"), std::optional<QString>("0"));
        QVERIFY(defaults.boolValue("IS_SHOW_WELCOME"));
        QCOMPARE(defaults.string("kept"), std::nullopt);
        // Reads through a fresh QSettings on the same INI file, bypassing UserDefaults and its
        // pending values.
        const auto fromDisk = [&](const QString& key) {
            return QSettings(defaults.filePath(), QSettings::IniFormat).value(key);
        };
        QCOMPARE(fromDisk("OnlineParam"), QVariant("1"));
        QCOMPARE(fromDisk("kept"), QVariant("on disk"));

        WriteBehind::setHeld(false);
        WriteBehind::flush();
        QCOMPARE(fromDisk("OnlineParam"), QVariant("0"));
        QCOMPARE(fromDisk("IS_SHOW_WELCOME").toBool(), true);
        // The key removed while held is gone from the file after the flush.
        QVERIFY(!fromDisk("kept").isValid());
        QCOMPARE(QFile::permissions(defaults.filePath()) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(defaults.string("OnlineParam"), std::optional<QString>("0"));
    }

    // A write of the bytes a private file already holds leaves it alone (every start stores the
    // same login items again); anything else replaces it, private.
    void aWriteOfWhatTheFileHoldsLeavesItAlone_data() {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the same bytes")
            << QByteArray("1001") << false << QByteArray("1001") << false;
        QTest::newRow("the same bytes, readable by others")
            << QByteArray("1001") << true << QByteArray("1001") << true;
        QTest::newRow("other bytes of the same length")
            << QByteArray("1001") << false << QByteArray("1002") << true;
        QTest::newRow("the bytes and more")
            << QByteArray("10012") << false << QByteArray("1001") << true;
        QTest::newRow("the bytes and less")
            << QByteArray("100") << false << QByteArray("1001") << true;
        QTest::newRow("empty over empty") << QByteArray() << false << QByteArray() << false;
    }
    void aWriteOfWhatTheFileHoldsLeavesItAlone() {
        QFETCH(QByteArray, held);
        QFETCH(bool, shared);
        QFETCH(QByteArray, written);
        QFETCH(bool, replaced);
        TestEnvironment environment;
        const QString path = Folders::library() + "/item";
        WriteBehind::write(path, held);
        WriteBehind::flush();
        // Opening for append changes no bytes but gives setFileTime the open file it needs. The
        // time is set three days back so that any rewrite shows as a changed time.
        QFile file(path);
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        // In the "shared" rows others may read the file, which forces a rewrite even when the
        // bytes are the same.
        if (shared)
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ReadOther));

        WriteBehind::write(path, written);
        WriteBehind::flush();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
        // The time changes only when the file was rewritten: "1001" over private "1001" keeps the
        // backdated time, while "1002" changes it.
        QCOMPARE(file.fileTime(QFileDevice::FileModificationTime) != old, replaced);
        // Whether rewritten or not, the file ends up private.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    }

    // A process killed while it writes leaves the old file or the new one, never a torn one.
    void aKillMidWriteLeavesTheOldOrTheNewFile() {
        // Set only in the child that the parent starts below; in the parent it is empty.
        const QString childPath = qEnvironmentVariable("SPW_WRITEBEHIND_CHILD");
        if (!childPath.isEmpty()) {
            // The child: write two large archives by turns until killed.
            QVERIFY(KeyedArchive::write(childPath, archiveOf("a", 4 << 20)));
            WriteBehind::flush();
            // Tells the parent that a complete archive is on disk, so the kill cannot land before
            // any file exists.
            std::fputs("written\n", stdout);
            std::fflush(stdout);
            // Alternates "b" and "a" so that every write changes the file.
            for (int i = 1;; ++i) {
                KeyedArchive::write(childPath, archiveOf(i % 2 ? "b" : "a", 4 << 20));
                WriteBehind::flush();
            }
        }
        TestEnvironment environment;
        const QString path = Folders::library() + "/SPWCached";
        // Five kills, each landing at a different moment of the child's write loop.
        for (int round = 0; round < 5; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("SPW_WRITEBEHIND_CHILD", path);
            child.setProcessEnvironment(env);
            // Runs this test binary again, naming only this test function, in the child mode set
            // by the environment.
            child.start(QCoreApplication::applicationFilePath(),
                        {"aKillMidWriteLeavesTheOldOrTheNewFile"});
            QVERIFY(child.waitForStarted());
            // Waits up to 30 seconds for each chunk of output until "written" arrives.
            while (!child.readAllStandardOutput().contains("written"))
                QVERIFY(child.waitForReadyRead(30000));
            // It is into its next write: kill it where it stands.
            child.kill();
            QVERIFY(child.waitForFinished());
            const std::optional<KeyedArchive::Object> left = onDisk(path);
            QVERIFY(left);
            // The file must parse as one of the two archives and carry its full 4 MiB bulk,
            // neither mixed nor truncated.
            QVERIFY(nameIn(left) == "a" || nameIn(left) == "b");
            QCOMPARE(left->properties.value("bulk").toByteArray().size(), 4 << 20);
        }
    }
};

QTEST_GUILESS_MAIN(WriteBehindTest)
#include "tst_writebehind.moc"

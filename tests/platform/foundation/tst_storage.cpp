#include "platform/foundation/FileKeychainStore.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeychainStore.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WriteBehind.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A secret store held in memory that can be told to refuse.
class MemoryStore : public KeychainStore {
public:
    QMap<QString, QString> items;
    bool failing = false;
    int calls = 0;
    QString name() const override { return QStringLiteral("memory"); }
    Status read(const QString& account, QString* value) override {
        ++calls;
        if (failing)
            return Status::Failed;
        if (!items.contains(account))
            return Status::NotFound;
        *value = items.value(account);
        return Status::Ok;
    }
    Status write(const QString& account, const QString& value) override {
        ++calls;
        if (failing)
            return Status::Failed;
        items.insert(account, value);
        return Status::Ok;
    }
    Status remove(const QString& account) override {
        ++calls;
        if (failing)
            return Status::Failed;
        items.remove(account);
        return Status::Ok;
    }
};

QFile::Permissions othersAndGroup() {
    return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
           QFile::WriteOther | QFile::ExeOther;
}
} // namespace

class StorageTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        Folders::setRoot(m_dir.path() + "/" +
                         QString::number(QRandomGenerator::global()->generate()));
    }

    void defaultsStoreAndRemove() {
        UserDefaults suite = UserDefaults::suite("User");
        suite.setString("SPWLogin_CellNumber", QStringLiteral("13800000000"));
        QCOMPARE(UserDefaults::suite("User").string("SPWLogin_CellNumber"),
                 std::optional<QString>("13800000000"));
        // The suite is apart from the standard store.
        QCOMPARE(UserDefaults::standard().string("SPWLogin_CellNumber"), std::nullopt);
        suite.setString("SPWLogin_CellNumber", std::nullopt);
        QCOMPARE(suite.string("SPWLogin_CellNumber"), std::nullopt);

        UserDefaults::standard().setValue("IS_SHOW_WELCOME", true);
        QVERIFY(UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        UserDefaults::standard().setValue("OnlineParam", "0");
        QVERIFY(!UserDefaults::standard().boolValue("OnlineParam"));
        QVERIFY(!UserDefaults::standard().boolValue("missing"));
    }

    // A value the file already holds is not written again (a synced replacement of the file);
    // anything else is. A line only this test puts in the file tells whether it was rewritten.
    void defaultsRewriteOnlyForAChange_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("the same text")
            << QVariant("13800000000") << QVariant("13800000000") << false;
        QTest::newRow("another text") << QVariant("13800000000") << QVariant("13900000000") << true;
        QTest::newRow("an empty text") << QVariant("13800000000") << QVariant("") << true;
        QTest::newRow("removed") << QVariant("13800000000") << QVariant() << true;
        QTest::newRow("removing what is missing") << QVariant() << QVariant() << false;
        QTest::newRow("a first value") << QVariant() << QVariant("13800000000") << true;
    }

    void defaultsRewriteOnlyForAChange() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, written);
        QFETCH(bool, rewritten);
        UserDefaults suite = UserDefaults::suite("User");
        suite.setValue("Other", "kept");
        suite.setValue("SPWLogin_CellNumber", stored);
        WriteBehind::flush(); // the file is written behind the caller
        QFile file(suite.filePath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("; untouched\n");
        file.close();

        suite.setValue("SPWLogin_CellNumber", written);
        WriteBehind::flush();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(!file.readAll().contains("; untouched"), rewritten);
        file.close();
        QCOMPARE(UserDefaults::suite("User").value("SPWLogin_CellNumber"), written);
        QCOMPARE(UserDefaults::suite("User").string("Other"), std::optional<QString>("kept"));
    }

    void keychainItemsArePrivateAndApartFromLibrary() {
        QVERIFY(Keychain::setString("SPWKeyUID", QStringLiteral("42")));
        QCOMPARE(Keychain::string("SPWKeyUID"), std::optional<QString>("42"));
        const QString path = Keychain::pathForAccount("SPWKeyUID");
        QCOMPARE(QFile::permissions(path) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(!path.startsWith(Folders::library()));
        // Removing the library leaves the keychain in place.
        QDir(Folders::library()).removeRecursively();
        QCOMPARE(Keychain::string("SPWKeyUID"), std::optional<QString>("42"));
        // An account name cannot leave the keychain folder.
        QVERIFY(Keychain::setString("../../escape", QStringLiteral("x")));
        QVERIFY(Keychain::pathForAccount("../../escape").startsWith(Folders::keychain() + "/"));
        QVERIFY(!Keychain::pathForAccount("../../escape").contains(".."));
        QVERIFY(Keychain::setString("SPWKeyUID", std::nullopt));
        QCOMPARE(Keychain::string("SPWKeyUID"), std::nullopt);
    }

    // Folders of the app are 0700 and its files 0600, also where an older version left them
    // open: other local users must not read the user's name, phone number or school.
    void everythingStoredIsPrivate() {
        QVERIFY(QDir().mkpath(Folders::defaults()));
        QVERIFY(QFile::setPermissions(Folders::root(), QFile::Permissions(0x7755)));
        QFile old(Folders::defaults() + "/standard.ini");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QVERIFY(old.setPermissions(QFile::Permissions(0x6644)));

        UserDefaults::standard().setValue("IS_SHOW_WELCOME", true);
        UserDefaults::suite("User").setString("SPWLogin_CellNumber", QStringLiteral("138"));
        QVERIFY(KeyedArchive::write(Folders::library() + "/SPWCached",
                                    KeyedArchive::Object{"SPWUserInfo", {{"name", "王"}}}));
        QVERIFY(Keychain::setString("SPWAPP_KEY", QStringLiteral("k")));
        WriteBehind::flush(); // the files reach the disk behind the caller

        const QStringList folders{Folders::root(), Folders::library(), Folders::defaults(),
                                  Folders::keychain()};
        for (const QString& folder : folders) {
            const QFile::Permissions mode = QFile::permissions(folder);
            QVERIFY2((mode & othersAndGroup()) == QFile::Permissions(), qPrintable(folder));
            QVERIFY(mode & QFile::ExeOwner);
        }
        const QStringList files{
            Folders::defaults() + "/standard.ini", Folders::defaults() + "/suite.User.ini",
            Folders::library() + "/SPWCached", Keychain::pathForAccount("SPWAPP_KEY")};
        for (const QString& file : files) {
            QVERIFY2(QFile::exists(file), qPrintable(file));
            QCOMPARE(QFile::permissions(file) & (othersAndGroup() | QFile::ExeOwner),
                     QFile::Permissions());
        }
    }

    // On a fresh account the folders above the app's own do not exist yet: those the app makes
    // are private too, and so is what Qt writes for it without a say over the mode.
    void whatTheAppCreatesAboveItsFoldersIsPrivate() {
        const QString home = Folders::root();
        Folders::setRoot(home + "/.local/share/Sproutway");
        QVERIFY(Folders::ensure(Folders::library()));
        for (const QString& folder : {home, home + "/.local", home + "/.local/share"})
            QVERIFY2((QFile::permissions(folder) & othersAndGroup()) == QFile::Permissions(),
                     qPrintable(folder));

        Folders::keepCreationsPrivate();
        QLockFile lock(Folders::defaults() + ".lock"); // as QSettings locks its file
        QVERIFY(lock.tryLock());
        QCOMPARE(QFile::permissions(Folders::defaults() + ".lock") & othersAndGroup(),
                 QFile::Permissions());
    }

    // A keychain save killed halfway leaves a copy of the secret beside the item: the copies of
    // every item go, the items and anything else stay.
    void staleCopiesOfSecretsGo() {
        QVERIFY(Keychain::setString("SPWKeyUID", QStringLiteral("42")));
        QVERIFY(Keychain::setString("SPWAPP_KEY", QStringLiteral("k")));
        WriteBehind::flush();
        const QString uid = QFileInfo(Keychain::pathForAccount("SPWKeyUID")).fileName();
        const QString key = QFileInfo(Keychain::pathForAccount("SPWAPP_KEY")).fileName();
        const QStringList stale{uid + ".Ab3xYz", key + ".000000"};
        const QStringList kept{uid, key, uid + ".abc", "notes.item", "other.Ab3xYz"};
        for (const QString& name : stale + kept) {
            QFile file(Folders::keychain() + "/" + name);
            if (!file.exists()) {
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("secret");
            }
        }
        FileKeychainStore::removeStaleTemporaries();
        QStringList left = QDir(Folders::keychain()).entryList(QDir::Files);
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(Keychain::string("SPWKeyUID"), std::optional<QString>("42"));
    }

    // Without a secret service the items are private files; with one they live there, items of
    // the files move in when read, and a refusing store loses nothing.
    void keychainStores() {
        LogCapture log;
        QCOMPARE(Keychain::chooseStore([] { return std::shared_ptr<KeychainStore>(); }),
                 QStringLiteral("private files in %1").arg(Folders::keychain()));
        QVERIFY(!Keychain::secretStore());
        QCOMPARE(log.lines().filter("keychain: secrets are kept in private files").size(), 1);
        QVERIFY(Keychain::setString("SPWKeyUID", QStringLiteral("12")));
        WriteBehind::flush();
        QVERIFY(QFile::exists(Keychain::pathForAccount("SPWKeyUID")));

        auto store = std::make_shared<MemoryStore>();
        QCOMPARE(Keychain::chooseStore([store] { return store; }), QStringLiteral("memory"));
        QCOMPARE(log.lines().filter("keychain: secrets are kept in memory").size(), 1);
        const auto restore = qScopeGuard([] { Keychain::setSecretStore(nullptr); });

        // An item from the files moves into the store when first read.
        QCOMPARE(Keychain::string("SPWKeyUID"), std::optional<QString>("12"));
        QCOMPARE(store->items.value("SPWKeyUID"), QStringLiteral("12"));
        WriteBehind::flush();
        QVERIFY(!QFile::exists(Keychain::pathForAccount("SPWKeyUID")));

        QVERIFY(Keychain::setString("SPWAPP_KEY", QStringLiteral("k1")));
        QCOMPARE(store->items.value("SPWAPP_KEY"), QStringLiteral("k1"));
        WriteBehind::flush();
        QVERIFY(!QFile::exists(Keychain::pathForAccount("SPWAPP_KEY")));

        // A refusing store: the item goes to the files and comes back from there.
        store->failing = true;
        QVERIFY(Keychain::setString("SPWAPP_KEY", QStringLiteral("k2")));
        WriteBehind::flush();
        QVERIFY(QFile::exists(Keychain::pathForAccount("SPWAPP_KEY")));
        QCOMPARE(Keychain::string("SPWAPP_KEY"), std::optional<QString>("k2"));
        QVERIFY(log.text().contains("keychain: memory refused the item SPWAPP_KEY"));
        // Once it answers again, the newer file copy wins over the stale stored one.
        store->failing = false;
        store->items.remove("SPWAPP_KEY");
        QCOMPARE(Keychain::string("SPWAPP_KEY"), std::optional<QString>("k2"));
        QCOMPARE(store->items.value("SPWAPP_KEY"), QStringLiteral("k2"));

        // Deleting clears both places.
        QVERIFY(Keychain::setString("SPWAPP_KEY", std::nullopt));
        QVERIFY(!store->items.contains("SPWAPP_KEY"));
        QCOMPARE(Keychain::string("SPWAPP_KEY"), std::nullopt);
        QVERIFY(!log.text().contains("k2")); // values never reach the log
    }

    // The real store, where a secret service answers on this machine's session bus.
    void systemStoreRoundTrip() {
        const std::shared_ptr<KeychainStore> store = QtKeychainStore::ifAnswering();
        if (!store && qEnvironmentVariableIsSet("SPW_REQUIRE_SECRET_SERVICE"))
            QFAIL("the secret service started for this test does not answer");
        if (!store)
            QSKIP("no secret service answers here");
        const QString account =
            QStringLiteral("SPWTest_%1").arg(QRandomGenerator::global()->generate());
        QCOMPARE(store->write(account, QStringLiteral("中文 secret")), KeychainStore::Status::Ok);
        QString value;
        QCOMPARE(store->read(account, &value), KeychainStore::Status::Ok);
        QCOMPARE(value, QStringLiteral("中文 secret"));
        QCOMPARE(store->remove(account), KeychainStore::Status::Ok);
        QCOMPARE(store->read(account, &value), KeychainStore::Status::NotFound);
    }

    void archiveRoundTripAndNothing() {
        const QString path = Folders::library() + "/SPWCached";
        KeyedArchive::Object object{"SPWUserInfo", {{"uid", "7"}, {"name", "王"}}};
        QVERIFY(KeyedArchive::write(path, object));
        const auto back = KeyedArchive::read(path);
        QVERIFY(back);
        QCOMPARE(back->className, QStringLiteral("SPWUserInfo"));
        QCOMPARE(back->properties, object.properties);
        WriteBehind::flush();
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), KeyedArchive::encode(object));
        QCOMPARE(KeyedArchive::decode(KeyedArchive::encode(object))->properties, object.properties);

        QVERIFY(KeyedArchive::write(path, std::nullopt));
        WriteBehind::flush();
        QVERIFY(QFile::exists(path));
        QVERIFY(!KeyedArchive::read(path));

        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an archive");
        junk.close();
        QVERIFY(!KeyedArchive::read(path));
        QVERIFY(!KeyedArchive::read(path + ".missing"));
    }

    // Only the archive's own leftovers go: "<name>." and six letters or digits, files only.
    void staleTemporariesOfTheArchiveGo() {
        const QString folder = Folders::library();
        QVERIFY(Folders::ensure(folder));
        const QString path = folder + "/SPWCached";
        QVERIFY(KeyedArchive::write(path, KeyedArchive::Object{"SPWUserInfo", {{"uid", "7"}}}));
        const QStringList stale{"SPWCached.Ab3xYz", "SPWCached.000000", "SPWCached.zzzzzz"};
        const QStringList kept{"SPWCached.Ab3xY",   "SPWCached.Ab3xYz1", "SPWCached.abc-ef",
                               "SPWCachedX.abcdef", "Other.abcdef",      "SPWCached.abcdef.png",
                               "SPWCached"};
        for (const QString& name : stale + kept) {
            QFile file(folder + "/" + name);
            if (name != "SPWCached") {
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("half");
            }
        }
        QVERIFY(QDir(folder).mkdir("SPWCached.dirdir"));
        // The name a save in progress really has is among those removed.
        QSaveFile saving(path);
        QVERIFY(saving.open(QIODevice::WriteOnly));
        saving.write("x");
        saving.flush();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (!(stale + kept).contains(name))
                QVERIFY2(KeyedArchive::isTemporaryOf(name, "SPWCached"), qPrintable(name));
        saving.cancelWriting();

        KeyedArchive::removeStaleTemporaries(path);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        left.sort();
        QStringList expected = kept + QStringList{"SPWCached.dirdir"};
        expected.sort();
        QCOMPARE(left, expected);
        QVERIFY(KeyedArchive::read(path));
    }
};

QTEST_GUILESS_MAIN(StorageTest)
#include "tst_storage.moc"

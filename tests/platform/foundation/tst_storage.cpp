#include "platform/foundation/Folders.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

    void archiveRoundTripAndNothing() {
        const QString path = Folders::library() + "/SPWCached";
        KeyedArchive::Object object{"SPWUserInfo", {{"uid", "7"}, {"name", "王"}}};
        QVERIFY(KeyedArchive::write(path, object));
        const auto back = KeyedArchive::read(path);
        QVERIFY(back);
        QCOMPARE(back->className, QStringLiteral("SPWUserInfo"));
        QCOMPARE(back->properties, object.properties);

        QVERIFY(KeyedArchive::write(path, std::nullopt));
        QVERIFY(QFile::exists(path));
        QVERIFY(!KeyedArchive::read(path));

        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an archive");
        junk.close();
        QVERIFY(!KeyedArchive::read(path));
        QVERIFY(!KeyedArchive::read(path + ".missing"));
    }
};

QTEST_GUILESS_MAIN(StorageTest)
#include "tst_storage.moc"

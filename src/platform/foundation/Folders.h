#pragma once

#include <QString>

class QFileDevice;

// Where the app keeps its files. Everything lives below one root so that a test can point the
// whole app at a fresh temporary folder. The keychain folder is apart from the Library folder so
// that removing the user file (or the app's library) leaves the keychain in place, as on a phone.
class Folders {
public:
    static QString root();
    static void setRoot(const QString& root);

    static QString library();  // <root>/Library
    static QString defaults(); // <root>/Preferences
    static QString keychain(); // <root>/Keychain
    static QString caches();   // <root>/Caches

    // Creates the folder when missing. Every folder from the root down to it (or the folder
    // alone, outside the root) is made readable by the user only, so what the app keeps about
    // its user (name, phone number, school) is never open to other local accounts.
    static bool ensure(const QString& path);
    // Makes a file of the app readable and writable by the user only. Writers call it on an open
    // QSaveFile before the first byte, so the data never sits in a readable file.
    static bool makePrivate(QFileDevice& file);
    // Whatever the process creates from now on is readable by its user only, also what Qt
    // writes on the app's behalf without a say over its mode (QSettings' lock files). main()
    // calls it first.
    static void keepCreationsPrivate();
};

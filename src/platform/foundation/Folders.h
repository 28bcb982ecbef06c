#pragma once

#include <QString>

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

    // Creates the folder when missing, readable only by the user when `privateToUser` is set.
    static bool ensure(const QString& path, bool privateToUser = false);
};

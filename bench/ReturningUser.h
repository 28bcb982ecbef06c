#pragma once

// What a returning start finds in its data folder: the benchmarks that start the app as a user
// who logged in before write it in a child process of their own, before the timed start.

#include "DemoSchoolBuilder.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <memory>

namespace ReturningUser {

// The demo school's phone of each identity (director, teacher, parent).
inline const char* const DemoPhones[] = {"13800000001", "13800000002", "13800000003"};

// The saved user of a returning start, written into the data folder the environment names.
inline int prepare(int argc, char* argv[], int identity, const QString& uid) {
    QApplication app(argc, argv);
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(uid);
    user->setIdentity(QString::number(identity));
    SPWSession::sharedInstance()->updateLoginState(uid, QStringLiteral("token"));
    SPWSession::sharedInstance()->updateUserInfo(user);
    SPWLoginHandler().saveCellNum(QString::fromLatin1(DemoPhones[identity]));
    SPWLoginHandler().savePassword(DemoSchoolBuilder::password());
    UserDefaults::standard().setValue(QStringLiteral("IS_SHOW_WELCOME"), true);
    SPWSession::resetSharedInstance();
    Keychain::setSecretStore(nullptr);
    return 0;
}

} // namespace ReturningUser

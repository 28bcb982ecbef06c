#include "common/SPWTools.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"

namespace {
const QString UserSuite = QStringLiteral("User");
} // namespace

bool SPWTools::isSecretKey(const QString& key) {
    return key == QLatin1String("SPWLogin_Password");
}

void SPWTools::setUserInfoWithString(const std::optional<QString>& value, const QString& key) {
    if (isSecretKey(key)) {
        Keychain::setString(key, value);
        return;
    }
    UserDefaults::suite(UserSuite).setString(key, value);
}

std::optional<QString> SPWTools::getUserString(const QString& key) {
    if (isSecretKey(key))
        return Keychain::string(key);
    return UserDefaults::suite(UserSuite).string(key);
}

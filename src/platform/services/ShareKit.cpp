/*
 * Holds one process-wide share kit: credentials are kept as given, per-target settings and
 * installed flags sit in arrays indexed by the target's enum value, post consults the flag to
 * record a post and answer its completion, and handleOpenURL matches a callback's scheme against
 * the configured identifiers.
 */
#include "platform/services/ShareKit.h"

ShareKit& ShareKit::instance() {
    static ShareKit kit;
    return kit;
}

void ShareKit::setMessagingApp(const QString& appId, const QString& appSecret,
                               const QString& webAddress) {
    m_messagingAppId = appId;
    m_messagingAppSecret = appSecret;
    m_messagingWebAddress = webAddress;
}

void ShareKit::setMicroBlogApp(const QString& appKey, const QString& appSecret,
                               const QString& redirectAddress) {
    m_microBlogAppKey = appKey;
    m_microBlogAppSecret = appSecret;
    m_microBlogRedirect = redirectAddress;
}

ShareKit::TargetSettings ShareKit::settings(Target target) const {
    // index casts the target to 0, 1 or 2, the three slots of each array.
    return m_settings[index(target)];
}

void ShareKit::setSettings(Target target, const TargetSettings& settings) {
    m_settings[index(target)] = settings;
}

bool ShareKit::isInstalled(Target target) const {
    return m_installed[index(target)];
}

void ShareKit::setInstalled(Target target, bool installed) {
    m_installed[index(target)] = installed;
}

void ShareKit::post(Target target, const QString& text, const Image& image,
                    const Completion& completion, const InterfaceDelegate* presenter) {
    // The completion gets 200 for an installed target and 503 otherwise; a post without a
    // presenter is recorded as not direct.
    const bool installed = isInstalled(target);
    if (installed)
        m_posts.append(Post{target, text, image, settings(target),
                            presenter && presenter->isDirectShareInIconActionSheet()});
    if (completion)
        completion(installed ? SentCode : NotInstalledCode);
}

bool ShareKit::handleOpenURL(const QUrl& url) {
    const QString scheme = url.scheme();
    // An unset key must not make every address without a scheme (or "wb" alone) ours.
    const bool messaging =
        !m_messagingAppId.isEmpty() && scheme.compare(m_messagingAppId, Qt::CaseInsensitive) == 0;
    // With micro-blog key 123, the schemes wb123 and WB123 both match.
    const bool microBlog =
        !m_microBlogAppKey.isEmpty() &&
        scheme.compare(QStringLiteral("wb") + m_microBlogAppKey, Qt::CaseInsensitive) == 0;
    if (!messaging && !microBlog)
        return false;
    m_handledURLs.append(url);
    return true;
}

// Assigning a fresh kit drops credentials, settings, installed flags, posts and handled addresses.
void ShareKit::reset() {
    *this = ShareKit();
}

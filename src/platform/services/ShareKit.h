#pragma once

#include "platform/ui/Image.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

// The social-share kit. Nothing leaves the device from here: a post to a target whose app is
// installed is recorded and answered as sent; a desktop has none of the apps, so by default every
// post is answered "not installed" and the screens say so in their own words. A deployment or a
// test marks targets installed. Main thread only.
class ShareKit {
public:
    enum class Target { MessagingChat, MessagingMoments, MicroBlog };
    enum class MessageKind { Text, WebLink };

    static constexpr int SentCode = 200;
    static constexpr int NotInstalledCode = 503;

    // What a target sends besides the text and picture; set by a screen before posting.
    struct TargetSettings {
        MessageKind kind = MessageKind::WebLink;
        QString title;
        QString link;
    };
    // The screen a post is presented from. The kit asks it whether a choice in the kit's icon
    // sheet shares at once (true) or first opens the editor of the post (false, the default).
    class InterfaceDelegate {
    public:
        virtual ~InterfaceDelegate() = default;
        virtual bool isDirectShareInIconActionSheet() const { return false; }
    };
    struct Post {
        Target target;
        QString text;
        Image image;
        TargetSettings settings;
        // The presenter's answer to the direct-share question.
        bool direct = false;
    };
    // Receives SentCode or NotInstalledCode.
    using Completion = std::function<void(int responseCode)>;

    static ShareKit& instance();

    void setAppKey(const QString& appKey) { m_appKey = appKey; }
    QString appKey() const { return m_appKey; }
    void setMessagingApp(const QString& appId, const QString& appSecret, const QString& webAddress);
    QString messagingAppId() const { return m_messagingAppId; }
    QString messagingAppSecret() const { return m_messagingAppSecret; }
    QString messagingWebAddress() const { return m_messagingWebAddress; }
    void setMicroBlogApp(const QString& appKey, const QString& appSecret,
                         const QString& redirectAddress);
    QString microBlogAppKey() const { return m_microBlogAppKey; }
    QString microBlogAppSecret() const { return m_microBlogAppSecret; }
    QString microBlogRedirectAddress() const { return m_microBlogRedirect; }

    TargetSettings settings(Target target) const;
    void setSettings(Target target, const TargetSettings& settings);

    bool isInstalled(Target target) const;
    void setInstalled(Target target, bool installed);

    // Records the post when the target's app is installed; the completion runs before returning.
    void post(Target target, const QString& text, const Image& image,
              const Completion& completion = Completion(),
              const InterfaceDelegate* presenter = nullptr);
    QList<Post> posts() const { return m_posts; }

    // Takes the callbacks of the apps it shares to: an address whose scheme is the messaging
    // app's identifier or "wb" followed by the micro-blog key. Each taken address is kept.
    bool handleOpenURL(const QUrl& url);
    QList<QUrl> handledURLs() const { return m_handledURLs; }

    // Forgets everything (tests).
    void reset();

private:
    ShareKit() = default;
    static int index(Target target) { return int(target); }

    QString m_appKey;
    QString m_messagingAppId;
    QString m_messagingAppSecret;
    QString m_messagingWebAddress;
    QString m_microBlogAppKey;
    QString m_microBlogAppSecret;
    QString m_microBlogRedirect;
    TargetSettings m_settings[3];
    bool m_installed[3] = {false, false, false};
    QList<Post> m_posts;
    QList<QUrl> m_handledURLs;
};

#pragma once

#include <QByteArray>
#include <QObject>
#include <optional>

class QSocketNotifier;

// Follows the kernel's routing table: a usable default route (IPv4 or IPv6) means the internet
// can be reached, through the interface the route leaves by. The kernel reports every route and
// link change on one netlink socket, so watching costs a descriptor and no libraries; Linux only.
// Main thread only.
class RouteWatcher : public QObject {
    Q_OBJECT
public:
    explicit RouteWatcher(QObject* parent = nullptr);
    ~RouteWatcher() override;

    // Opens the kernel's notifications and reads the table. Answers false where neither can be
    // had (another system, or a sandbox without them); then nothing is followed.
    bool start();

    // The interface of a usable default route as of the last reading; none without one.
    std::optional<QByteArray> defaultInterface() const { return m_defaultInterface; }
    // Whether that interface is a wireless one.
    bool isDefaultInterfaceWireless() const { return m_wireless; }

    // The interface a usable default route leaves by, read from the kernel's IPv4 and IPv6
    // tables as /proc/net/route and /proc/net/ipv6_route print them. A route that is down, that
    // rejects its traffic or that stays on the loopback interface is not usable.
    static std::optional<QByteArray> defaultInterfaceIn(const QByteArray& ipv4Table,
                                                        const QByteArray& ipv6Table);

Q_SIGNALS:
    // The default route or its interface may have changed; read again.
    void changed();

private:
    void read();
    void drain();

    int m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::optional<QByteArray> m_defaultInterface;
    bool m_wireless = false;
};

#include "platform/ui/RouteWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// Route flags as the kernel prints them (hexadecimal, <linux/route.h>).
constexpr uint RouteUp = 0x0001;
constexpr uint RouteReject = 0x0200;

QList<QByteArray> fieldsOf(const QByteArray& line) {
    return line.simplified().split(' ');
}

bool usable(const QByteArray& flags, const QByteArray& interface) {
    bool ok = false;
    const uint value = flags.toUInt(&ok, 16);
    return ok && (value & RouteUp) && !(value & RouteReject) && interface != "lo";
}

// "Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT", a header first.
std::optional<QByteArray> ipv4Default(const QByteArray& table) {
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = fieldsOf(lines.at(i));
        if (f.size() >= 8 && f.at(1).toUInt(nullptr, 16) == 0 && f.at(7).toUInt(nullptr, 16) == 0 &&
            f.at(1).size() == 8 && usable(f.at(3), f.at(0)))
            return f.at(0);
    }
    return std::nullopt;
}

// "destination prefix source prefix next-hop metric refcnt use flags interface", no header.
std::optional<QByteArray> ipv6Default(const QByteArray& table) {
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> f = fieldsOf(line);
        if (f.size() >= 10 && f.at(0) == QByteArray(32, '0') && f.at(1) == "00" &&
            usable(f.at(8), f.at(9)))
            return f.at(9);
    }
    return std::nullopt;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

RouteWatcher::RouteWatcher(QObject* parent)
    : QObject(parent) {
}

RouteWatcher::~RouteWatcher() {
#ifdef Q_OS_LINUX
    if (m_socket >= 0)
        ::close(m_socket);
#endif
}

std::optional<QByteArray> RouteWatcher::defaultInterfaceIn(const QByteArray& ipv4Table,
                                                           const QByteArray& ipv6Table) {
    if (auto found = ipv4Default(ipv4Table))
        return found;
    return ipv6Default(ipv6Table);
}

bool RouteWatcher::start() {
#ifdef Q_OS_LINUX
    if (m_socket >= 0)
        return true;
    if (!QFileInfo::exists(QStringLiteral("/proc/net/route")))
        return false;
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    m_socket = fd;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        drain();
        read();
        Q_EMIT changed();
    });
    read();
    return true;
#else
    return false;
#endif
}

void RouteWatcher::drain() {
#ifdef Q_OS_LINUX
    // The messages only say that something changed; the tables say what holds now.
    char buffer[8192];
    for (;;) {
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (received > 0 || (received < 0 && errno == EINTR))
            continue;
        break; // empty for now, or overrun: either way the tables are read next
    }
#endif
}

void RouteWatcher::read() {
    m_defaultInterface = defaultInterfaceIn(contentsOf(QStringLiteral("/proc/net/route")),
                                            contentsOf(QStringLiteral("/proc/net/ipv6_route")));
    if (!m_defaultInterface) {
        m_wireless = false;
        return;
    }
    // Interface names never hold a slash, so the name stays one folder of the system's list.
    const QString device =
        QStringLiteral("/sys/class/net/%1/").arg(QString::fromLocal8Bit(*m_defaultInterface));
    m_wireless = QFileInfo::exists(device + QStringLiteral("phy80211")) ||
                 QFileInfo::exists(device + QStringLiteral("wireless"));
}

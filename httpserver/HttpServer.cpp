/*
 * Runs an HttpServerCore on its own thread and lets the owner's thread configure and inspect it.
 * The constructor moves the core to a new thread, starts it and waits until it listens, so port()
 * and the URLs are valid once construction returns. Each setter and reader takes the core's mutex,
 * because the core uses the same fields on its thread. The destructor stops the core there before
 * ending the thread.
 */
#include "HttpServer.h"

#include "HttpServerCore.h"

#include <QThread>

HttpServer::HttpServer()
    : HttpServer(std::make_unique<HttpServerCore>()) {
}

HttpServer::HttpServer(std::unique_ptr<HttpServerCore> core)
    : m_thread(new QThread)
    , m_core(std::move(core)) {
    m_thread->setObjectName(QStringLiteral("HttpServer"));
    m_core->moveToThread(m_thread);
    m_thread->start();
    // The blocking call makes the owner's thread wait until listen has run on the server thread,
    // so m_port is set before apiUrl() reads it below.
    QMetaObject::invokeMethod(
        m_core.get(), [this] { m_port = m_core->listen(); }, Qt::BlockingQueuedConnection);
    QMutexLocker lock(&m_core->mutex);
    m_core->apiUrl = apiUrl();
}

HttpServer::~HttpServer() {
    // Stop runs on the server thread, where the sockets live, and finishes before the thread
    // quits.
    QMetaObject::invokeMethod(
        m_core.get(), [this] { m_core->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    // The core is deleted only after its thread has finished, and before the thread object.
    m_core.reset();
    delete m_thread;
}

QString HttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString HttpServer::apiUrl() const {
    return baseUrl() + QStringLiteral("api/");
}

void HttpServer::setLimits(const Limits& limits) {
    QMutexLocker lock(&m_core->mutex);
    m_core->limits = limits;
}

void HttpServer::setResponder(Responder responder) {
    QMutexLocker lock(&m_core->mutex);
    m_core->responder = std::move(responder);
}

void HttpServer::enableUploadRoute(const QString& path, const QString& token) {
    QMutexLocker lock(&m_core->mutex);
    m_core->uploadPath = path;
    m_core->uploadToken = token;
}

QMap<QString, QByteArray> HttpServer::uploadedObjects() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->store.all();
}

void HttpServer::serveUploadedObjects(const QString& prefix) {
    QMutexLocker lock(&m_core->mutex);
    m_core->bucketPrefix = prefix;
}

HttpServer::Traffic HttpServer::traffic() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->traffic;
}

HttpServer::Storage HttpServer::storage() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->store.usage();
}

QList<HttpRequest> HttpServer::requests() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->log;
}

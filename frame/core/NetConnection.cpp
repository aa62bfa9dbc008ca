#include "frame/core/NetConnection.h"

#include "frame/core/WebEndpoint.h"
#include "frame/wire/Json.h"
#include "frame/wire/Rpc.h"

#include <QUrl>

#include <httplib.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

using Clock = std::chrono::steady_clock;

// A keep-alive socket idle for longer than this is replaced before a call: the server
// may close idle sockets at any moment, and a request that races such a close cannot be
// told from one the server received, so it could never be sent again safely.
constexpr auto maxIdle = std::chrono::seconds(3);

const char *const jsonType = "application/json; charset=utf-8";

[[noreturn]] void raise(const QString &text)
{
    throw ConnectionError(text.toStdString());
}

QString unknownOutcome()
{
    return u" A operação pode ter sido concluída ou não no servidor; confira os dados antes "
           "de repetir."_s;
}

// Texts for a request that got no HTTP answer. `what` names the request ("chamada X").
QString transportText(httplib::Error error, const QString &address, const QString &what,
                      bool timedOut)
{
    switch (error) {
        case httplib::Error::Connection:
            return u"Não foi possível conectar ao servidor de aplicação em %1. Verifique se o "
                   "servidor está em execução e se o endereço e a porta configurados estão "
                   "corretos."_s.arg(address);
        case httplib::Error::ConnectionTimeout:
            return u"O servidor de aplicação em %1 não aceitou a conexão no tempo limite. "
                   "Verifique a rede e se o servidor está em execução."_s.arg(address);
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return u"Não foi possível estabelecer a conexão segura com o servidor de aplicação "
                   "em %1. Verifique o certificado do servidor."_s.arg(address);
        default:
            break;
    }
    if (timedOut)
        return u"O servidor de aplicação em %1 não respondeu à %2 no tempo limite."_s.arg(address,
                                                                                          what) +
               unknownOutcome();
    return u"A conexão com o servidor de aplicação em %1 foi interrompida durante a %2."_s.arg(
               address, what) +
           unknownOutcome();
}

// The message of a JSON-RPC error envelope, or "" for any other body.
QString errorMessageIn(const std::string &body)
{
    try {
        const rpc::Reply reply =
            rpc::parseReply(QByteArrayView(body.data(), qsizetype(body.size())));
        return reply.ok ? QString() : reply.message;
    } catch (const rpc::Error &) {
        return {};
    }
}

// Texts for an HTTP answer other than 200.
QString statusText(int status, const std::string &body, const QString &address, const QString &what)
{
    // A busy server (too many connections, too long a wait in its queue) says why in its
    // own words, and whether anything was saved: that is the text the user needs. A 503
    // without such words is the health check of a server that cannot reach its database.
    if (status == 503) {
        if (const QString told = errorMessageIn(body); !told.isEmpty())
            return told;
        return u"O servidor de aplicação em %1 está em execução, mas não consegue acessar o "
               "banco de dados."_s.arg(address);
    }
    if (status == 401 || status == 403)
        return u"O servidor de aplicação em %1 recusou o acesso: a chave de acesso "
               "configurada está ausente ou não é válida."_s.arg(address);
    if (status == 413)
        return u"O servidor de aplicação em %1 recusou a %2: os dados enviados excedem o "
               "tamanho máximo aceito."_s.arg(address, what);
    if (status >= 500)
        return u"O servidor de aplicação em %1 falhou ao atender a %2 (HTTP %3)."_s
                   .arg(address, what)
                   .arg(status) +
               unknownOutcome();
    return u"O servidor em %1 respondeu de forma inesperada à %2 (HTTP %3). Verifique se o "
           "endereço e a porta são os do servidor de aplicação."_s.arg(address, what)
               .arg(status);
}

}  // namespace

struct NetConnection::Impl
{
    std::unique_ptr<httplib::Client> client;
    std::string path;
    int readTimeout = 0;
    qint64 nextId = 1;
    bool socketUsed = false;  // a request completed on the current socket
    Clock::time_point lastUse;

    // Throws for a request that got no answer or an answer other than HTTP 200.
    void check(const httplib::Result &result, const QString &address, const QString &what,
               Clock::time_point started) const;
    httplib::Result post(const QByteArray &body);
    httplib::Result postOnce(const QByteArray &body)
    {
        return client->Post(path, body.constData(), size_t(body.size()), jsonType);
    }
};

void NetConnection::Impl::check(const httplib::Result &result, const QString &address,
                                const QString &what, Clock::time_point started) const
{
    if (!result) {
        // A read that ends at the timeout is a silent server; earlier, the socket broke.
        const bool timedOut =
            result.error() == httplib::Error::Read &&
            Clock::now() - started >= std::chrono::milliseconds(readTimeout * 900);
        raise(transportText(result.error(), address, what, timedOut));
    }
    if (result->status != 200)
        raise(statusText(result->status, result->body, address, what));
}

httplib::Result NetConnection::Impl::post(const QByteArray &body)
{
    if (socketUsed && Clock::now() - lastUse > maxIdle) {
        client->stop();
        socketUsed = false;
    }
    httplib::Result result = postOnce(body);
    // The request never left this side when writing it failed on a reused socket that the
    // server had already closed: that case, and only that one, is safe to send again.
    if (!result && result.error() == httplib::Error::Write && socketUsed) {
        client->stop();
        result = postOnce(body);
    }
    socketUsed = bool(result) && result->get_header_value("Connection") != "close";
    lastUse = Clock::now();
    return result;
}

NetConnection::NetConnection(QObject *parent) : QObject(parent) {}

NetConnection::~NetConnection()
{
    disconnect();
}

bool NetConnection::connected() const
{
    return d != nullptr;
}

void NetConnection::disconnect()
{
    if (d)
        d->client->stop();
    d.reset();
}

void NetConnection::connect()
{
    if (d)
        return;
    QString scheme = u"http"_s;
    QString host = WebURL();
    if (host.contains(u"://"_s)) {
        const QUrl url(host);
        scheme = url.scheme().toLower();
        host = url.host();
    }
    const int port = WebPort();
    m_address = host + u':' + QString::number(port);
    if (host.isEmpty() || port == 0 || (scheme != u"http"_s && scheme != u"https"_s))
        raise(
            u"O endereço do servidor de aplicação não está configurado corretamente "
            "(servidor \"%1\", porta \"%2\")."_s.arg(WebURL(), QString::number(port)));

    auto impl = std::make_unique<Impl>();
    impl->client = std::make_unique<httplib::Client>(
        QString(scheme + u"://"_s + host + u':' + QString::number(port)).toStdString());
    impl->client->set_keep_alive(true);
    impl->client->set_tcp_nodelay(true);
    impl->client->set_connection_timeout(WebConnectTimeout());
    impl->readTimeout = WebReadTimeout();
    impl->client->set_read_timeout(impl->readTimeout);
    impl->client->set_write_timeout(impl->readTimeout);
    const QString token = WebToken();
    if (!token.isEmpty())
        impl->client->set_bearer_token_auth(token.toStdString());
    impl->path = QString(u"/rpc/"_s + m_serverName).toStdString();

    const auto started = Clock::now();
    const httplib::Result health = impl->client->Get("/health");
    const QString what = u"verificação da conexão"_s;
    impl->check(health, m_address, what, started);
    impl->socketUsed = health->get_header_value("Connection") != "close";
    impl->lastUse = Clock::now();
    d = std::move(impl);
}

ServerResult NetConnection::call(const QString &method, const ValueList &args)
{
    if (!d)
        raise(
            u"A conexão com o servidor de aplicação não está aberta; a chamada %1 não foi "
            "feita."_s.arg(method));
    if (m_observer)
        m_observer(method, args);
    const qint64 id = d->nextId++;
    const QByteArray body = rpc::writeRequest(id, method, args);
    const QString what = u"chamada %1"_s.arg(method);
    const auto started = Clock::now();
    const httplib::Result result = d->post(body);
    d->check(result, m_address, what, started);

    return readReply(result->body, id, what);
}

ServerResult NetConnection::readReply(const std::string &body, qint64 id, const QString &what) const
{
    const QString invalid =
        u"O servidor de aplicação em %1 enviou uma resposta inválida à %2."_s.arg(m_address, what);
    rpc::Reply reply;
    try {
        reply = rpc::parseReply(QByteArrayView(body.data(), qsizetype(body.size())));
    } catch (const rpc::Error &) {
        raise(invalid);
    }
    if (reply.id != QByteArray::number(id))
        raise(invalid);
    if (!reply.ok)
        return ServerResult::error(reply.code, reply.message);
    return ServerResult::ok(std::move(reply.result));
}

}  // namespace frame

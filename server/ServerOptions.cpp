#include "server/ServerOptions.h"

#include <QHostAddress>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace server {

namespace {

bool parseListen(const QString &text, ServerOptions &options)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return false;
    options.host = host;
    options.port = port;
    return true;
}

// The option's value, or an error text in result when it is missing.
QString valueOf(const QStringList &args, qsizetype &i, ParsedOptions &result)
{
    if (i + 1 >= args.size()) {
        result.error = u"Falta o valor da opção %1."_s.arg(args.at(i));
        return {};
    }
    return args.at(++i);
}

QString checkSecurity(const ServerOptions &o)
{
    if (isLoopback(o.host))
        return {};
    if (o.token.isEmpty()) {
        return u"Recusado: o endereço %1 não é local e FISCAL_SERVER_TOKEN não foi definido."_s.arg(
            o.host);
    }
    if (!o.allowPlainHttp) {
        return u"Recusado: o endereço %1 não é local e o servidor não tem TLS; use "
               u"--allow-plain-http para aceitar HTTP sem criptografia."_s.arg(o.host);
    }
    return {};
}

using std::chrono::milliseconds;

// An option taking a number: whole counts, or seconds with decimals for the time limits.
struct NumberOption
{
    QString name;
    double min;
    double max;
    bool seconds;  // the value is a time in seconds, kept as milliseconds
    void (*set)(ServerOptions &, double);
};

const NumberOption kNumberOptions[] = {
    {u"--workers"_s, 1, 1024, false, [](ServerOptions &o, double v) { o.workers = int(v); }},
    {u"--io-threads"_s, 1, 64, false, [](ServerOptions &o, double v) { o.ioThreads = int(v); }},
    {u"--max-connections"_s, 1, 1000000, false,
     [](ServerOptions &o, double v) { o.maxConnections = int(v); }},
    {u"--header-timeout"_s, 0.1, 3600, true,
     [](ServerOptions &o, double v) { o.headerTimeout = milliseconds(qint64(v)); }},
    {u"--body-timeout"_s, 0.1, 3600, true,
     [](ServerOptions &o, double v) { o.bodyTimeout = milliseconds(qint64(v)); }},
    {u"--idle-timeout"_s, 0.1, 86400, true,
     [](ServerOptions &o, double v) { o.idleTimeout = milliseconds(qint64(v)); }},
    {u"--max-queue-wait"_s, 0.001, 3600, true,
     [](ServerOptions &o, double v) { o.maxQueueWait = milliseconds(qint64(v)); }},
};

const NumberOption *numberOption(const QString &arg)
{
    for (const NumberOption &option : kNumberOptions) {
        if (option.name == arg)
            return &option;
    }
    return nullptr;
}

void parseNumber(const NumberOption &option, const QString &text, ParsedOptions &result)
{
    if (!result.error.isEmpty())
        return;
    bool ok = false;
    const double value = option.seconds ? text.toDouble(&ok) : double(text.toInt(&ok));
    if (!ok || value < option.min || value > option.max) {
        const QString text = option.seconds ? u"%1 aceita um tempo em segundos de %2 a %3."_s
                                            : u"%1 aceita um número de %2 a %3."_s;
        result.error = text.arg(option.name, QString::number(option.min, 'g', 10),
                                QString::number(option.max, 'g', 10));
        return;
    }
    option.set(result.options, option.seconds ? value * 1000 : value);
}

void parseOne(const QStringList &args, qsizetype &i, ParsedOptions &result)
{
    ServerOptions &o = result.options;
    const QString &arg = args.at(i);
    if (arg == u"--help"_s || arg == u"-h"_s) {
        result.help = true;
    } else if (arg == u"--allow-plain-http"_s) {
        o.allowPlainHttp = true;
    } else if (arg == u"--database"_s) {
        const QString text = valueOf(args, i, result);
        if (result.error.isEmpty()) {
            try {
                o.database = DatabaseUrl::parse(text);
            } catch (const std::invalid_argument &e) {
                result.error = QString::fromUtf8(e.what());
            }
        }
    } else if (arg == u"--listen"_s) {
        if (const QString text = valueOf(args, i, result);
            result.error.isEmpty() && !parseListen(text, o))
            result.error = u"Endereço de escuta inválido: use HOST:PORTA."_s;
    } else if (arg == u"--seed"_s) {
        o.seed = valueOf(args, i, result);
        if (result.error.isEmpty() && o.seed != u"demo"_s && o.seed != u"reference"_s)
            result.error = u"--seed aceita demo ou reference."_s;
    } else if (const NumberOption *number = numberOption(arg)) {
        parseNumber(*number, valueOf(args, i, result), result);
    } else {
        result.error = u"Opção desconhecida: %1"_s.arg(arg);
    }
}

}  // namespace

bool isLoopback(const QString &host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ParsedOptions parseOptions(const QStringList &arguments, const QByteArray &token,
                           const QString &caller)
{
    ParsedOptions result;
    result.options.token = token;
    if (!caller.isEmpty())
        result.options.caller = caller;
    bool haveDatabase = false;
    for (qsizetype i = 0; i < arguments.size() && result.error.isEmpty() && !result.help; ++i) {
        haveDatabase = haveDatabase || arguments.at(i) == u"--database"_s;
        parseOne(arguments, i, result);
    }
    if (result.help || !result.error.isEmpty())
        return result;
    if (!haveDatabase)
        result.error = u"Informe o banco de dados com --database."_s;
    else
        result.error = checkSecurity(result.options);
    return result;
}

QString helpText()
{
    return u"Uso: fiscal-server --database URL [opções]\n"
           u"\n"
           u"  --database URL        sqlite:ARQUIVO ou\n"
           u"                        postgresql://USUÁRIO[:SENHA]@HOST:PORTA/BANCO\n"
           u"  --listen HOST:PORTA   endereço de escuta (padrão 127.0.0.1:8090; porta 0\n"
           u"                        escolhe uma porta livre)\n"
           u"  --seed demo|reference carrega as tabelas públicas (reference) e também os\n"
           u"                        dados de demonstração (demo), uma única vez por banco\n"
           u"  --workers N           requisições executadas ao mesmo tempo, cada uma com\n"
           u"                        sua conexão ao banco (padrão 16)\n"
           u"  --io-threads N        threads que leem e escrevem nas conexões (padrão 2)\n"
           u"  --max-connections N   conexões abertas ao mesmo tempo; acima disso a resposta\n"
           u"                        é HTTP 503 (padrão 10000)\n"
           u"  --header-timeout SEG  tempo para o cabeçalho de uma requisição chegar, desde\n"
           u"                        o primeiro byte (padrão 10)\n"
           u"  --body-timeout SEG    tempo para o corpo de uma requisição chegar, e para uma\n"
           u"                        resposta sair (padrão 60)\n"
           u"  --idle-timeout SEG    tempo que uma conexão sem requisição fica aberta\n"
           u"                        (padrão 30)\n"
           u"  --max-queue-wait SEG  espera máxima de uma requisição pela vez de um worker;\n"
           u"                        acima disso a resposta é HTTP 503 (padrão 10)\n"
           u"  --allow-plain-http    aceita um endereço não local sem TLS (exige token)\n"
           u"  --help                mostra esta ajuda\n"
           u"\n"
           u"Ambiente:\n"
           u"  FISCAL_SERVER_TOKEN   token exigido em Authorization: Bearer (obrigatório\n"
           u"                        fora do endereço local)\n"
           u"  FISCAL_SERVER_CALLER  nome do usuário gravado na auditoria (padrão\n"
           u"                        fiscal-desktop)\n"
           u"  PGPASSWORD            senha do PostgreSQL, em vez de colocá-la no URL\n"_s;
}

}  // namespace server

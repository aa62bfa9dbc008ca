#include "server/ServerOptions.h"

#include "server/NumberOptions.h"

#include <QHostAddress>

#include <algorithm>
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
    if (o.command != ServerOptions::Command::Serve || isLoopback(o.host) || o.allowPlainHttp)
        return {};
    if (o.token.isEmpty()) {
        return u"Recusado: o endereço %1 não é local. Defina FISCAL_SERVER_TOKEN ou crie tokens "
               u"com --add-token, e use --allow-plain-http para aceitar HTTP sem criptografia "
               u"(o servidor não tem TLS)."_s.arg(o.host);
    }
    return u"Recusado: o endereço %1 não é local e o servidor não tem TLS; use "
           u"--allow-plain-http para aceitar HTTP sem criptografia."_s.arg(o.host);
}

// The audit log keeps 60 characters of a user's name; a longer or blank one is refused
// rather than cut.
QString checkTokenUser(const QString &option, const QString &name)
{
    const bool control = std::any_of(name.cbegin(), name.cend(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.trimmed().isEmpty() || name.size() > 60 || control || name != name.trimmed()) {
        return u"O nome do usuário em %1 deve ter de 1 a 60 caracteres, sem espaços nas pontas "
               u"nem caracteres de controle."_s.arg(option);
    }
    return {};
}

void parseTokenCommand(const QStringList &args, qsizetype &i, ParsedOptions &result,
                       ServerOptions::Command command)
{
    const QString option = args.at(i);
    if (result.options.command != ServerOptions::Command::Serve) {
        result.error = u"Use só uma das opções --add-token e --revoke-token."_s;
        return;
    }
    const QString name = valueOf(args, i, result);
    if (!result.error.isEmpty())
        return;
    result.error = checkTokenUser(option, name);
    result.options.command = command;
    result.options.tokenUser = name;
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
    } else if (arg == u"--add-token"_s) {
        parseTokenCommand(args, i, result, ServerOptions::Command::AddToken);
    } else if (arg == u"--revoke-token"_s) {
        parseTokenCommand(args, i, result, ServerOptions::Command::RevokeToken);
    } else if (const NumberOption *number = numberOption(arg)) {
        if (const QString value = valueOf(args, i, result); result.error.isEmpty())
            result.error = applyNumber(*number, value, o);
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

QString userFromEnvironment()
{
    const QString user = qEnvironmentVariable("FISCAL_SERVER_USER");
    return user.isEmpty() ? qEnvironmentVariable("FISCAL_SERVER_CALLER") : user;
}

QString startRefusal(const ServerOptions &options, qsizetype storedTokens)
{
    if (isLoopback(options.host) || !options.token.isEmpty() || storedTokens > 0)
        return {};
    return u"Recusado: o endereço %1 não é local e não há token de acesso. Defina "
           u"FISCAL_SERVER_TOKEN ou crie um com --add-token."_s.arg(options.host);
}

ParsedOptions parseOptions(const QStringList &arguments, const QByteArray &token,
                           const QString &user)
{
    ParsedOptions result;
    result.options.token = token;
    if (!user.isEmpty())
        result.options.user = user;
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
           u"  --add-token NOME      cria um token de acesso do usuário NOME, mostra-o na\n"
           u"                        última linha e sai (só o seu hash fica no banco)\n"
           u"  --revoke-token NOME   revoga os tokens do usuário NOME e sai; um servidor em\n"
           u"                        execução recusa-os a partir da requisição seguinte\n"
           u"  --help                mostra esta ajuda\n"
           u"\n"
           u"Cada requisição leva Authorization: Bearer TOKEN, e as alterações que faz são\n"
           u"auditadas em nome do usuário do token.\n"
           u"\n"
           u"Ambiente:\n"
           u"  FISCAL_SERVER_TOKEN   um token aceito além dos criados com --add-token\n"
           u"  FISCAL_SERVER_USER    usuário desse token, gravado na auditoria (padrão\n"
           u"                        fiscal-desktop)\n"
           u"  FISCAL_SERVER_CALLER  nome antigo de FISCAL_SERVER_USER, lido quando este\n"
           u"                        falta\n"
           u"  PGPASSWORD            senha do PostgreSQL, em vez de colocá-la no URL\n"
           u"\n"
           u"Sem FISCAL_SERVER_TOKEN e sem tokens no banco, um servidor no endereço local não\n"
           u"pede token.\n"_s;
}

}  // namespace server

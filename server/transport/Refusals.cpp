/*
 * Turns a refusal into what the client and the log get to see. One switch holds the HTTP status,
 * the JSON-RPC code, the user's sentence and the log detail for each reason, and the public
 * functions each look it up again, so the status, body and note of one answer agree.
 * HttpSession::refuse() puts the three together into a single last piece.
 */
#include "server/transport/Refusals.h"

#include "frame/wire/Rpc.h"

using namespace Qt::StringLiterals;

namespace server {

namespace {

struct RefusalText
{
    int status;
    int code;
    QString message;  // for the user
    QString detail;   // for the log line
};

RefusalText describe(Refusal refusal)
{
    using frame::rpc::InvalidRequest;
    switch (refusal) {
        case Refusal::Malformed:
            return {400, InvalidRequest, u"A requisição HTTP está malformada."_s,
                    u"requisição malformada"_s};
        case Refusal::Unauthorized:
            return {401, kUnauthorizedCode,
                    u"Acesso negado: o token de acesso ao servidor está ausente ou não confere."_s,
                    u"token ausente ou inválido"_s};
        case Refusal::NotFound:
            // An empty detail leaves the detail field out of the log line.
            return {404, InvalidRequest, u"Endereço não encontrado neste servidor."_s, {}};
        case Refusal::RequestTimeout:
            return {408, InvalidRequest,
                    u"A requisição chegou devagar demais e foi interrompida pelo servidor."_s,
                    u"tempo esgotado ao receber a requisição"_s};
        case Refusal::BodyTooLarge:
            // The 64 MiB is written out in both texts, so a change to kMaxBodyBytes has to be made
            // here as well.
            return {413, InvalidRequest,
                    u"A requisição tem mais de 64 MiB e foi recusada pelo servidor."_s,
                    u"corpo acima de 64 MiB"_s};
        case Refusal::HeadersTooLarge:
            return {431, InvalidRequest,
                    u"A requisição tem cabeçalhos demais ou grandes demais e foi recusada."_s,
                    u"cabeçalhos acima do limite"_s};
        case Refusal::TooManyConnections:
            return {503, kServerBusyCode,
                    u"O servidor de aplicação atingiu o limite de conexões abertas. "
                    u"Tente novamente em instantes."_s,
                    u"limite de conexões atingido"_s};
        case Refusal::QueueWaitExceeded:
            return {503, kServerBusyCode,
                    u"O servidor de aplicação está sobrecarregado e não atendeu a requisição "
                    u"a tempo. Nenhuma alteração foi gravada; tente novamente em instantes."_s,
                    u"tempo máximo na fila esgotado"_s};
    }
    // Reached only by a value outside the enum. With no default label above, a compiler can warn
    // when a new refusal has no case.
    return {500, InvalidRequest, u"O servidor recusou a requisição."_s, {}};
}

}  // namespace

int statusOf(Refusal refusal)
{
    return describe(refusal).status;
}

QByteArray bodyOf(Refusal refusal)
{
    const RefusalText text = describe(refusal);
    // The id is null because a request may be refused before its body, and with it the id, has
    // been read.
    return frame::rpc::writeError(QByteArrayLiteral("null"), text.code, text.message);
}

RequestNote noteOf(Refusal refusal)
{
    const RefusalText text = describe(refusal);
    RequestNote note;
    if (refusal != Refusal::NotFound && refusal != Refusal::RequestTimeout)  // no body sent
        note.code = text.code;
    note.detail = text.detail;
    return note;
}

}  // namespace server

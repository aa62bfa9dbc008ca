/*
 * Writes and parses JSON-RPC 2.0 envelopes as bytes. The writers build the text by hand around one
 * shared opening and paste the id in as raw JSON. The parsers check in a fixed order, first the
 * object, then the id, the version and the contents, so that a failure found after the id was read
 * can carry it in its Error. Errors of the JSON layer are turned into Error here, each with a
 * protocol code.
 */
#include "frame/wire/Rpc.h"

#include "frame/wire/Json.h"
#include "frame/wire/JsonReader.h"
#include "frame/wire/JsonWriter.h"

using namespace Qt::StringLiterals;
namespace dom = simdjson::dom;

namespace frame::rpc {

namespace {

// Text that is not JSON gives ParseError; valid JSON of another shape, such as the batch [{...}],
// gives InvalidRequest. Neither error has an id, since none has been read yet. The object returned
// is a view into the parsed document, not a copy.
dom::object parseEnvelope(QByteArrayView body, const QString &what)
{
    dom::element root;
    try {
        root = parseJson(body);
    } catch (const JsonError &) {
        throw Error(ParseError, u"%1 não é um JSON válido."_s.arg(what));
    }
    dom::object object;
    if (root.get(object) != simdjson::SUCCESS)
        throw Error(InvalidRequest, u"%1 não é um objeto JSON-RPC 2.0."_s.arg(what));
    return object;
}

// The id as raw JSON; only numbers, strings and null are ids.
QByteArray readId(dom::object envelope, const QString &what)
{
    dom::element id;
    // A missing id gives an empty array, while an explicit null comes back as the four characters
    // null, so callers can tell the two apart.
    if (envelope.at_key("id").get(id) != simdjson::SUCCESS)
        return QByteArray();
    const auto type = id.type();
    if (type == dom::element_type::ARRAY || type == dom::element_type::OBJECT ||
        type == dom::element_type::BOOL)
        throw Error(InvalidRequest, u"%1 tem um identificador inválido."_s.arg(what));
    return QByteArray::fromStdString(simdjson::minify(id));
}

void checkVersion(dom::object envelope, const QString &what, const QByteArray &id)
{
    std::string_view version;
    if (envelope.at_key("jsonrpc").get(version) != simdjson::SUCCESS || version != "2.0")
        throw Error(InvalidRequest, u"%1 não declara a versão \"2.0\" do JSON-RPC."_s.arg(what),
                    id);
}

// Leaves the object open: each caller adds its members and the closing brace. The id is not
// escaped or checked, so it must already be valid JSON; an empty one becomes null.
void beginEnvelope(JsonWriter &writer, QByteArrayView id)
{
    writer.writeRaw("{\"jsonrpc\":\"2.0\",\"id\":");
    writer.writeRaw(id.isEmpty() ? QByteArrayView("null") : id);
}

}  // namespace

// The base class gets the message as UTF-8 for what(), while message() keeps the QString.
Error::Error(int code, const QString &message, QByteArray id)
    : std::runtime_error(message.toStdString()),
      m_code(code),
      m_message(message),
      m_id(std::move(id))
{}

QByteArray writeRequest(qint64 id, const QString &method, const ValueList &params)
{
    JsonWriter writer;
    beginEnvelope(writer, QByteArray::number(id));
    writer.writeRaw(",\"method\":");
    writer.writeString(method);
    writer.writeRaw(",\"params\":");
    // The list goes out as one array value, and the member is written even when there are no
    // parameters.
    writer.writeValue(Value::fromArray(params));
    writer.writeRaw("}");
    return writer.take();
}

Request parseRequest(QByteArrayView body)
{
    const QString what = u"A requisição"_s;
    const dom::object envelope = parseEnvelope(body, what);
    Request request;
    request.id = readId(envelope, what);
    // Comes after readId() so that a wrong version can still be answered under the caller's id.
    checkVersion(envelope, what, request.id);
    std::string_view method;
    if (envelope.at_key("method").get(method) != simdjson::SUCCESS || method.empty())
        throw Error(InvalidRequest, u"A requisição não informa o método."_s, request.id);
    request.method = QString::fromUtf8(method.data(), qsizetype(method.size()));
    dom::element params;
    // Leaving params out is allowed and gives an empty list. A params of null is present but not a
    // list, so it is refused below.
    if (envelope.at_key("params").get(params) != simdjson::SUCCESS)
        return request;
    if (params.type() != dom::element_type::ARRAY)
        throw Error(InvalidRequest, u"Os parâmetros da requisição devem ser uma lista."_s,
                    request.id);
    // A bad value inside a well-formed envelope becomes InvalidParams, with the method named in
    // the text.
    try {
        JsonReader reader;
        for (dom::element param : dom::array(params))
            request.params.append(reader.readValue(param));
    } catch (const JsonError &e) {
        throw Error(
            InvalidParams,
            u"Parâmetro inválido em %1: %2"_s.arg(request.method, QString::fromUtf8(e.what())),
            request.id);
    }
    return request;
}

QByteArray writeResult(const QByteArray &id, const Value &result)
{
    JsonWriter writer;
    beginEnvelope(writer, id);
    writer.writeRaw(",\"result\":");
    writer.writeValue(result);
    writer.writeRaw(resultTail());
    return writer.take();
}

// Must stay byte for byte what writeResult() puts before the value, since a result written in
// pieces relies on it.
QByteArray writeResultHead(const QByteArray &id)
{
    JsonWriter writer;
    beginEnvelope(writer, id);
    writer.writeRaw(",\"result\":");
    return writer.take();
}

// The view is of a string literal, so it stays valid for the whole run.
QByteArrayView resultTail()
{
    return "}";
}

QByteArray writeError(const QByteArray &id, int code, const QString &message)
{
    JsonWriter writer;
    beginEnvelope(writer, id);
    writer.writeRaw(",\"error\":{\"code\":");
    writer.writeInteger(code);
    writer.writeRaw(",\"message\":");
    writer.writeString(message);
    // Closes the error object and then the envelope.
    writer.writeRaw("}}");
    return writer.take();
}

Reply parseReply(QByteArrayView body)
{
    const QString what = u"A resposta do servidor"_s;
    const dom::object envelope = parseEnvelope(body, what);
    Reply reply;
    reply.id = readId(envelope, what);
    checkVersion(envelope, what, reply.id);
    dom::object error;
    // An error object wins over any result beside it. An error member that is not an object, null
    // for instance, counts as absent, and the result is then required.
    if (envelope.at_key("error").get(error) == simdjson::SUCCESS) {
        int64_t code = 0;
        std::string_view message;
        if (error.at_key("code").get(code) != simdjson::SUCCESS ||
            error.at_key("message").get(message) != simdjson::SUCCESS)
            throw Error(InvalidRequest,
                        u"A resposta do servidor traz um erro sem código ou "
                        "sem mensagem."_s,
                        reply.id);
        reply.code = int(code);
        reply.message = QString::fromUtf8(message.data(), qsizetype(message.size()));
        return reply;
    }
    dom::element result;
    // A result of null is present and passes; only a missing member is refused.
    if (envelope.at_key("result").get(result) != simdjson::SUCCESS)
        throw Error(InvalidRequest, u"A resposta do servidor não traz resultado nem erro."_s,
                    reply.id);
    try {
        JsonReader reader;
        reply.result = reader.readValue(result);
    } catch (const JsonError &e) {
        throw Error(
            InvalidRequest,
            u"A resposta do servidor traz um valor inválido: %1"_s.arg(QString::fromUtf8(e.what())),
            reply.id);
    }
    // Set last, once the value has been read; the error branch returns with ok still false.
    reply.ok = true;
    return reply;
}

}  // namespace frame::rpc

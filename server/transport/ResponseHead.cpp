/*
 * Builds the text that frames an answer: the head with its closing blank line, and the size line
 * that goes before a chunk.
 */
#include "server/transport/ResponseHead.h"

#include <ostream>  // status.hpp prints reasons to streams without including it

#include <boost/beast/http/status.hpp>

#include <cstdio>

namespace server {

std::string responseHead(int status, std::optional<size_t> contentLength, bool keepAlive)
{
    const auto reason =
        boost::beast::http::obsolete_reason(boost::beast::http::int_to_status(unsigned(status)));
    std::string head;
    head.reserve(160);
    head.append("HTTP/1.1 ").append(std::to_string(status)).append(" ");
    head.append(reason.data(), reason.size()).append("\r\n");
    head.append("Content-Type: application/json; charset=utf-8\r\n");
    if (contentLength)
        head.append("Content-Length: ").append(std::to_string(*contentLength)).append("\r\n");
    else
        head.append("Transfer-Encoding: chunked\r\n");
    // HTTP requires a 401 to name the scheme the client should authenticate with.
    if (status == 401)
        head.append("WWW-Authenticate: Bearer\r\n");
    // HTTP/1.1 keeps the connection by default; saying it also serves HTTP/1.0 clients.
    head.append(keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n");
    head.append("\r\n");
    return head;
}

std::string chunkSizeLine(size_t size)
{
    // Room for the largest 64-bit size: 16 hexadecimal digits, CR, LF and the terminating zero
    // make 19 bytes. A size of 255 gives ff and the line break.
    char line[24];
    const int length = std::snprintf(line, sizeof line, "%zx\r\n", size);
    return std::string(line, size_t(length));
}

}  // namespace server

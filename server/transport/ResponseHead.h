#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace server {

// The status line and header fields of an answer: always JSON, Content-Length when the
// length is known, else chunked transfer coding. keepAlive false says Connection: close.
std::string responseHead(int status, std::optional<size_t> contentLength, bool keepAlive);

// What frames one piece of a chunked body, and what ends it.
std::string chunkSizeLine(size_t size);
inline constexpr const char *kChunkEnd = "\r\n";
inline constexpr const char *kLastChunk = "0\r\n\r\n";

inline constexpr const char *kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace server

#pragma once

#include <cstddef>

namespace server {

// Requests above this size give their memory back when they are done.
inline constexpr size_t kLargeRequestBytes = size_t(1) * 1024 * 1024;

// Call on the worker thread that handled a large request, once its buffers are freed: the
// thread's JSON parser keeps the size of the largest body it read, and the allocator keeps
// freed pages in its arenas unless told to return them.
void releaseAfterLargeRequest();

}  // namespace server

/*
 * Frees the parser's buffers first, so the trim can return them too.
 */
#include "server/transport/MemoryRelease.h"

#include "frame/wire/JsonReader.h"

#include <malloc.h>

namespace server {

void releaseAfterLargeRequest()
{
    frame::releaseParseBuffers();
    malloc_trim(0);
}

}  // namespace server

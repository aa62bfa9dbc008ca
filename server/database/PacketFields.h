#pragma once

#include "frame/wire/Packet.h"

namespace server {

// Field declarations of the packets the server answers with.
frame::FieldDef textField(const char *name, int size);
frame::FieldDef dateField(const char *name);
frame::FieldDef numberField(const char *name);

}  // namespace server

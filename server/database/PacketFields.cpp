#include "server/database/PacketFields.h"

namespace server {

frame::FieldDef textField(const char *name, int size)
{
    return frame::FieldDef{QLatin1String(name), frame::FieldType::String, size};
}

frame::FieldDef dateField(const char *name)
{
    return frame::FieldDef{QLatin1String(name), frame::FieldType::DateTime, 0};
}

frame::FieldDef numberField(const char *name)
{
    return frame::FieldDef{QLatin1String(name), frame::FieldType::Double, 0};
}

}  // namespace server

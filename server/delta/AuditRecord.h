#pragma once

#include "frame/wire/Packet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace server {

// A row, or a key, as the audit log keeps it: the JSON text of an object of field -> value,
// fields in name order. Written straight into text, as there is one for every change saved.
class AuditRecord final
{
public:
    void add(const QString &field, const QVariant &cell, frame::FieldType type);
    bool isEmpty() const { return m_fields.isEmpty(); }
    QByteArray json() const;  // "{}" when empty

private:
    struct Field
    {
        QString name;
        QVariant cell;
        frame::FieldType type;
    };
    QList<Field> m_fields;
};

}  // namespace server

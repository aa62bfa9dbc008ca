#pragma once

#include "frame/wire/Packet.h"

#include <QString>
#include <QVariant>

namespace server {

// One side (old or new) of a delta change, read by field name; a field the delta lacks
// reads as null.
class DeltaRow
{
public:
    DeltaRow(const frame::DeltaPacket &delta, const frame::Row &row) : m_delta(delta), m_row(row) {}

    QVariant cell(const char *field) const
    {
        const int i = m_delta.fieldIndex(QString::fromLatin1(field));
        return i >= 0 && i < m_row.size() ? m_row.at(i) : QVariant();
    }
    QString text(const char *field) const { return cell(field).toString().trimmed(); }

private:
    const frame::DeltaPacket &m_delta;
    const frame::Row &m_row;
};

}  // namespace server

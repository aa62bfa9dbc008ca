#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

namespace frame {

// The one date-time text of the wire: "yyyy-MM-ddTHH:mm:ss.zzz", local civil time.
QString isoDateText(const QDateTime &when);                  // "" for an invalid date
void appendIsoDate(QByteArray &out, const QDateTime &when);  // unquoted

// Accepts "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss" and "yyyy-MM-ddTHH:mm:ss.zzz".
std::optional<QDateTime> parseIsoDate(std::string_view text);

}  // namespace frame

#pragma once

#include <QDateTime>
#include <QString>

namespace frame {

// Display formats written the way the screens declare them: "0.00", "#,##0.00" for
// numbers ("." the decimal mark, "," thousands), "dd/mm/yyyy hh:nn" for dates. Output is
// Brazilian: comma for decimals, dot for thousands.
QString formatNumber(double number, const QString &format);
QString formatDate(const QDateTime &when, const QString &format);

// Plain Brazilian forms: up to fifteen significant digits without trailing zeros
// ("1,5", "0,3", "18"); a date as "dd/MM/yyyy", with the time only when it has one.
QString brazilianNumber(double number);
QString brazilianDate(const QDateTime &when);

}  // namespace frame

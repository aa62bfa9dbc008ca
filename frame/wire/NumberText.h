#pragma once

#include <QByteArray>
#include <QString>

namespace frame {

// Shortest text that reads back as the same double, C locale ("5", "0.1", "1e+300").
QString shortestNumberText(double number);
void appendShortestNumber(QByteArray &out, double number);

}  // namespace frame

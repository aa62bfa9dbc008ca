#pragma once

#include <QString>
#include <QStringList>

namespace frame {

// The text form of a multiple choice (PesquisaLista) that screens pass to the server as is,
// and that the server reads back as data (never as a piece of SQL): the chosen keys in the
// list's order, joined by "," with no quotes or blanks ("0101,0202"). Keys are codes and
// never hold a comma. An empty text is an empty choice; blanks around a key and empty keys
// are dropped when read.
inline QString joinKeyList(const QStringList &keys)
{
    return keys.join(QLatin1Char(','));
}

inline QStringList splitKeyList(const QString &text)
{
    QStringList keys;
    for (const QString &key : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = key.trimmed();
        if (!trimmed.isEmpty())
            keys.append(trimmed);
    }
    return keys;
}

}  // namespace frame

/*
 * Loads a message catalogue once, at construction, and answers lookups from a hash. Keys are
 * trimmed and case-folded both when stored and when asked for, and the two must stay alike for a
 * lookup to match.
 */
#include "frame/core/Messages.h"

#include "frame/core/Interaction.h"

#include <QFile>
#include <QStringList>

namespace frame {

Messages::Messages(const QString &resourcePath) : m_path(resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Set once the file opens, so with an empty catalogue Msg() reports a missing key, not a
    // missing file.
    m_loaded = true;
    parse(QString::fromUtf8(file.readAll()));
}

void Messages::parse(const QString &content)
{
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0 || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(bar).trimmed().toCaseFolded();
        if (key.isEmpty() || m_texts.contains(key))
            continue;
        QString text = line.mid(bar + 1);
        // The file holds a backslash and an "n" as two characters; they become one line break
        // here, after the split into lines.
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        m_texts.insert(key, text);
    }
}

QString Messages::Msg(const QString &key) const
{
    const auto it = m_texts.constFind(key.trimmed().toCaseFolded());
    if (it != m_texts.constEnd())
        return *it;
    if (!m_loaded)
        return QStringLiteral("Mensagem \"%1\": catálogo \"%2\" não encontrado.").arg(key, m_path);
    return QStringLiteral("Mensagem \"%1\" não cadastrada no catálogo \"%2\".").arg(key, m_path);
}

bool Messages::contains(const QString &key) const
{
    return m_texts.contains(key.trimmed().toCaseFolded());
}

int Messages::ShowMsg(const QString &key, int type, int buttons, int) const
{
    return Interaction::instance().showMsg(Msg(key), type, buttons);
}

}  // namespace frame

#pragma once

#include "frame/core/MsgCodes.h"

#include <QHash>
#include <QString>

namespace frame {

// A screen's message catalogue, read from a resource file of "key|text" lines (UTF-8), e.g.
// ":/messages/VTR80900.msg". The key is what comes before the first bar, trimmed; the text is
// everything after it (it may hold further bars: "Mensagem|Não há mensagem cadastrada.").
// A "\n" in a text is a line break. Blank lines, lines without a bar and lines starting with
// "#" are ignored; when a key repeats, its first line counts.
class Messages
{
public:
    Messages() = default;
    explicit Messages(const QString &resourcePath);

    // The text of `key`, ignoring letter case. A missing key (or an unreadable catalogue)
    // gives a text naming the key and the catalogue, so the gap shows on screen.
    QString Msg(const QString &key) const;
    bool contains(const QString &key) const;
    int count() const { return static_cast<int>(m_texts.size()); }
    const QString &path() const { return m_path; }
    bool isLoaded() const { return m_loaded; }

    // Shows the text of `key` in a message box of `type` (MsgType) with `buttons`
    // (MsgButtons) and returns the pressed button (MsgResult: 6 yes). The help context is
    // accepted for the screens' calls and not used.
    int ShowMsg(const QString &key, int type, int buttons, int helpContext = 0) const;

private:
    void parse(const QString &content);

    QString m_path;
    bool m_loaded = false;
    QHash<QString, QString> m_texts;  // case-folded key -> text
};

}  // namespace frame

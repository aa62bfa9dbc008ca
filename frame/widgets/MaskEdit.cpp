/*
 * Shows and reads values through an in-house edit mask by giving Qt an equivalent input mask. Two
 * engines work on the same mask: Qt's decides which keystrokes fit, while EditMask lays out stored
 * values, strips them again and judges completeness. setEditMask is the place that keeps the two
 * in step.
 */
#include "frame/widgets/MaskEdit.h"

using namespace Qt::StringLiterals;

namespace frame {

namespace {

// Positions of the last two unescaped ';' (the section separators), -1 when absent.
std::pair<qsizetype, qsizetype> sectionBreaks(const QString &mask)
{
    // For "99.999.99;0; " the result is {9, 11}. Counting from the end lets an earlier unescaped
    // ';' remain part of the picture.
    QList<qsizetype> breaks;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // The character after a backslash is skipped, so an escaped ';' is not taken for a
        // separator.
        if (mask.at(i) == u'\\') {
            ++i;
            continue;
        }
        if (mask.at(i) == u';')
            breaks.append(i);
    }
    if (breaks.size() >= 2)
        return {breaks.at(breaks.size() - 2), breaks.last()};
    if (breaks.size() == 1)
        return {breaks.last(), -1};
    return {-1, -1};
}

QString convertPicture(const QString &picture)
{
    // Characters with a meaning in Qt masks. One that has no case in the switch below is escaped
    // to show as itself: 'D' becomes "\D".
    static const QString qtSpecial = u"AaNnXx90Dd#HhBb><!\\;[]{}"_s;
    QString out;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        // An escaped pair is copied whole. A lone backslash at the end falls to the default case
        // and comes out as an escaped backslash.
        if (c == u'\\' && i + 1 < picture.size()) {
            out += u'\\';
            out += picture.at(++i);
            continue;
        }
        // This pair ends case conversion, which Qt writes as '!'. It must be caught before the
        // switch, which would copy '<' and '>' one by one and leave upper case in force.
        if (c == u'<' && i + 1 < picture.size() && picture.at(i + 1) == u'>') {
            out += u'!';
            ++i;
            continue;
        }
        switch (c.unicode()) {
            case u'9':
            case u'0':
            case u'#':
            case u'>':
            case u'<':
                out += c;
                break;
            case u'L':
                out += u'A';
                break;
            case u'l':
                out += u'a';
                break;
            case u'A':
                out += u'N';
                break;
            case u'a':
                out += u'n';
                break;
            case u'C':
                out += u'X';
                break;
            case u'c':
                out += u'x';
                break;
            case u'!':
                // Trimming is the mask engine's business when the value is stripped.
                break;
            default:
                if (qtSpecial.contains(c))
                    out += u'\\';
                out += c;
        }
    }
    return out;
}

}  // namespace

MaskEdit::MaskEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
}

QString MaskEdit::toInputMask(const QString &mask)
{
    if (mask.isEmpty())
        return QString();
    // "99.999.99;0; " gives the picture "99.999.99" and a space as blank, so Qt receives
    // "99.999.99; ". The middle section is not passed on. With no blank character given, '_' is
    // used.
    const auto [first, second] = sectionBreaks(mask);
    const QString picture = first >= 0 ? mask.left(first) : mask;
    QChar blank = u'_';
    if (second >= 0 && second + 1 < mask.size())
        blank = mask.at(second + 1);
    return convertPicture(picture) + u';' + blank;
}

void MaskEdit::setEditMask(const QString &mask)
{
    // The value must be read while the old mask is still in m_mask, since value() strips with it.
    // It is put back only after both masks are replaced.
    const QString stored = value();
    m_maskText = mask;
    m_mask = EditMask(mask);
    setInputMask(toInputMask(mask));
    setValue(stored);
}

QString MaskEdit::value() const
{
    // With an input mask, text() leaves out the blanks, so displayText() is used to keep each
    // character at its position in the picture.
    return m_mask.isEmpty() ? text() : m_mask.strip(displayText());
}

void MaskEdit::setValue(const QString &stored)
{
    if (m_mask.isEmpty()) {
        setText(stored);
        return;
    }
    // Qt fills the slots from the characters it is given; the mask engine lays the stored
    // value out over the picture first, literals included.
    setText(m_mask.format(stored));
    setCursorPosition(0);  // typing starts at the first slot, not past the literals
}

bool MaskEdit::isComplete() const
{
    return m_mask.isEmpty() || m_mask.isComplete(displayText());
}

bool MaskEdit::isBlank() const
{
    return m_mask.isEmpty() ? text().isEmpty() : m_mask.isBlank(displayText());
}

}  // namespace frame

/*
 * Parses an edit mask into one item per position of the edit text, and uses that list to convert
 * between stored and edited values and to check typing. The constructor splits off the option
 * sections before parsePicture builds the items; the conversions and checks after that only read
 * them. format turns a stored value into edit text and strip goes back. Position i of the edit
 * text belongs to item i, which strip and the checks rely on.
 */
#include "frame/core/EditMask.h"

namespace frame {

namespace {

// Positions of the ';' that are not escaped by a backslash.
QList<int> sectionBreaks(const QString &mask)
{
    QList<int> breaks;
    for (int i = 0; i < mask.size(); ++i) {
        // A backslash takes the next character with it, so an escaped ';' is no break.
        if (mask.at(i) == QLatin1Char('\\'))
            ++i;
        else if (mask.at(i) == QLatin1Char(';'))
            breaks.append(i);
    }
    return breaks;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

EditMask::EditMask(const QString &mask)
{
    const QList<int> breaks = sectionBreaks(mask);
    if (breaks.size() >= 2) {
        // For "!99/99/9999;1; " the breaks are at 11 and 13: the picture is the first 11
        // characters, "1" saves literals and a space is the blank. With more than two breaks, the
        // earlier ones remain in the picture as literals.
        const int last = breaks.at(breaks.size() - 1);
        const int before = breaks.at(breaks.size() - 2);
        m_saveLiterals = mask.mid(before + 1, last - before - 1).trimmed() != u"0";
        // Not trimmed, since a space is a valid blank.
        const QString blank = mask.mid(last + 1);
        if (!blank.isEmpty())
            m_blank = blank.at(0);
        parsePicture(mask.left(before));
    } else if (breaks.size() == 1) {
        m_saveLiterals = mask.mid(breaks.at(0) + 1).trimmed() != u"0";
        parsePicture(mask.left(breaks.at(0)));
    } else {
        parsePicture(mask);
    }
}

void EditMask::parsePicture(const QString &picture)
{
    Case caseMode = Case::Keep;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        const QChar next = i + 1 < picture.size() ? picture.at(i + 1) : QChar();
        Item item;
        item.caseMode = caseMode;
        // Cases that leave with continue add no position to the edit text; those that break append
        // one item.
        switch (c.unicode()) {
            case '>':
            case '<':
                // The pair is tested first; taken one by one, "<>" would end in upper case.
                if ((c == u'>' && next == u'<') || (c == u'<' && next == u'>')) {
                    caseMode = Case::Keep;
                    ++i;
                } else {
                    caseMode = c == u'>' ? Case::Upper : Case::Lower;
                }
                continue;
            case '!':
                m_trim = true;
                continue;
            case '\\':
                // A backslash at the end of the picture has nothing to escape and is dropped.
                if (next.isNull())
                    continue;
                item.literal = next;
                ++i;
                break;
            case '9':
                item = {Slot::Digit, true, caseMode, {}};
                break;
            case '0':
                item = {Slot::Digit, false, caseMode, {}};
                break;
            case '#':
                item = {Slot::DigitOrSign, false, caseMode, {}};
                break;
            case 'L':
                item = {Slot::Letter, true, caseMode, {}};
                break;
            case 'l':
                item = {Slot::Letter, false, caseMode, {}};
                break;
            case 'A':
                item = {Slot::Alnum, true, caseMode, {}};
                break;
            case 'a':
                item = {Slot::Alnum, false, caseMode, {}};
                break;
            case 'C':
                item = {Slot::Any, true, caseMode, {}};
                break;
            case 'c':
                item = {Slot::Any, false, caseMode, {}};
                break;
            default:
                item.literal = c;
                break;
        }
        m_items.append(item);
    }
}

// Digits are ASCII only, whereas letters are whatever Unicode counts as one, accented letters
// included.
bool EditMask::fits(const Item &item, QChar c)
{
    switch (item.slot) {
        case Slot::Literal:
            return false;
        case Slot::Digit:
            return isAsciiDigit(c);
        case Slot::DigitOrSign:
            return isAsciiDigit(c) || c == u'+' || c == u'-';
        case Slot::Letter:
            return c.isLetter();
        case Slot::Alnum:
            return c.isLetter() || isAsciiDigit(c);
        case Slot::Any:
            return c.isPrint();
    }
    return false;
}

QChar EditMask::cased(const Item &item, QChar c)
{
    switch (item.caseMode) {
        case Case::Upper:
            return c.toUpper();
        case Case::Lower:
            return c.toLower();
        case Case::Keep:
            break;
    }
    return c;
}

// Fills the slots from left to right, with i as the read position in the stored text. Under
// "99.999.999;0; " both "12345678" and "12.345.678" give "12.345.678".
QString EditMask::format(const QString &stored) const
{
    QString out;
    out.reserve(m_items.size());
    int i = 0;
    for (const Item &item : m_items) {
        if (item.slot == Slot::Literal) {
            // A stored text with literals carries them at their places: step over them.
            if (m_saveLiterals && i < stored.size() && stored.at(i) == item.literal)
                ++i;
            out.append(item.literal);
            continue;
        }
        QChar placed = m_blank;
        while (i < stored.size()) {
            const QChar c = stored.at(i++);
            // A stored space or blank uses up this slot, which keeps the characters after it in
            // their places.
            if (c == u' ' || c == m_blank)
                break;
            if (fits(item, c)) {
                placed = cased(item, c);
                break;
            }
            // Without saved literals a character that fits no slot is punctuation of an
            // already formatted value: skip it. With literals every position counts.
            if (m_saveLiterals)
                break;
        }
        out.append(placed);
    }
    return out;
}

// Characters are cased but not checked against their slot; isComplete does that. An edited text
// shorter than the mask counts as blank from its end on.
QString EditMask::strip(const QString &edited) const
{
    QString out;
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        const QChar c = i < edited.size() ? edited.at(i) : m_blank;
        if (item.slot == Slot::Literal) {
            if (m_saveLiterals)
                out.append(item.literal);
        } else if (!isEmptySlot(c)) {
            // When literals are not saved, an empty slot adds nothing and the gap closes: "12.3
            // .678" is stored as "123678".
            out.append(cased(item, c));
        } else if (m_saveLiterals) {
            out.append(QLatin1Char(' '));
        }
    }
    return m_trim ? out.trimmed() : out;
}

bool EditMask::isComplete(const QString &edited) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        if (item.slot == Slot::Literal)
            continue;
        const QChar c = i < edited.size() ? edited.at(i) : m_blank;
        if (isEmptySlot(c)) {
            if (item.required)
                return false;
        } else if (!fits(item, c)) {
            return false;
        }
    }
    return true;
}

// Emptiness is read from the slots because the stripped text may still hold literals: an untouched
// "!99/99/9999;1; " strips to "/  /".
bool EditMask::isBlank(const QString &edited) const
{
    for (int i = 0; i < m_items.size() && i < edited.size(); ++i) {
        if (m_items.at(i).slot != Slot::Literal && !isEmptySlot(edited.at(i)))
            return false;
    }
    return true;
}

bool EditMask::accepts(int position, QChar c) const
{
    if (position < 0 || position >= m_items.size())
        return false;
    return fits(m_items.at(position), c);
}

}  // namespace frame

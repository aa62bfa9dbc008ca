#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace frame {

// Edit masks of the form "picture;saveLiterals;blank", e.g. "99.999.999;0; " or
// "!99/99/9999;1; ".
//
// Picture characters (every other character is a literal shown as is):
//   9  digit, required          0  digit, optional
//   #  digit or sign (+ -), optional
//   L  letter, required         l  letter, optional
//   A  letter or digit, required  a  letter or digit, optional
//   C  any character, required  c  any character, optional
//   >  upper-case the following characters   <  lower-case them   <>  no case change
//   \  the next character is a literal
//   !  blanks at both ends of the stored value are dropped
// saveLiterals: "0" stores only the characters typed into slots; anything else (or a missing
// section) stores the text with its literals. blank: the character shown in an empty slot
// ("_" when the section is missing). Sections are split at the last two unescaped ';'.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &mask);

    bool isEmpty() const { return m_items.isEmpty(); }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    int length() const { return m_items.size(); }  // length of the edit text

    // Stored value -> edit text: every slot filled from the value or shown blank.
    QString format(const QString &stored) const;
    // Edit text -> stored value, by saveLiterals; empty slots read as spaces, or are left
    // out when literals are not saved.
    QString strip(const QString &edited) const;
    // True when every required slot of the edit text holds a character its class accepts
    // and no optional slot holds a wrong one.
    bool isComplete(const QString &edited) const;
    // True when no slot of the edit text holds a character.
    bool isBlank(const QString &edited) const;
    // Whether the character may be typed at this position of the edit text (literal
    // positions accept nothing).
    bool accepts(int position, QChar c) const;

private:
    enum class Slot { Literal, Digit, DigitOrSign, Letter, Alnum, Any };
    enum class Case { Keep, Upper, Lower };
    struct Item
    {
        Slot slot = Slot::Literal;
        bool required = false;
        Case caseMode = Case::Keep;
        QChar literal;
    };

    void parsePicture(const QString &picture);
    static bool fits(const Item &item, QChar c);
    static QChar cased(const Item &item, QChar c);
    bool isEmptySlot(QChar c) const { return c == m_blank || c == QLatin1Char(' '); }

    QList<Item> m_items;
    bool m_saveLiterals = true;
    bool m_trim = false;
    QChar m_blank = QLatin1Char('_');
};

}  // namespace frame

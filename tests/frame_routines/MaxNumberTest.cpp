#include "frame/core/MaxNumber.h"

#include <gtest/gtest.h>

using namespace frame;

TEST(MaxNumber, AcceptsOnlyWhatKeepsTheNumberWithinItsLimits)
{
    struct Row
    {
        char16_t key;
        const char16_t *text;
        int selStart;
        int selLength;
        int integers;
        int decimals;
        bool accepted;
    };
    const Row rows[] = {
        // The range cells: ten integer digits, no decimals.
        {u'5', u"", 0, 0, 10, 0, true},
        {u'5', u"123456789", 9, 0, 10, 0, true},
        {u'5', u"1234567890", 10, 0, 10, 0, false},
        {u'5', u"1234567890", 3, 2, 10, 0, true},   // replaces two selected digits
        {u'5', u"1234567890", 0, 10, 10, 0, true},  // replaces everything
        {u',', u"12", 2, 0, 10, 0, false},          // no decimals allowed
        {u'e', u"12", 2, 0, 10, 0, false},
        {u'-', u"", 0, 0, 10, 0, false},
        {u'.', u"12", 2, 0, 10, 2, false},
        {u' ', u"12", 2, 0, 10, 2, false},
        // Control characters always pass, even on a full text.
        {u'\b', u"1234567890", 10, 0, 10, 0, true},
        {u'\t', u"1234567890", 10, 0, 10, 0, true},
        {u'\r', u"", 0, 0, 10, 0, true},
        {u'\x16', u"1234567890", 10, 0, 10, 0, true},  // Ctrl+V
        // Amounts with two decimals.
        {u',', u"12", 2, 0, 3, 2, true},
        {u',', u"12,5", 4, 0, 3, 2, false},  // a second comma
        {u',', u"12,5", 2, 2, 3, 2, true},   // replaces the selected comma and digit
        {u'7', u"12,5", 4, 0, 3, 2, true},
        {u'7', u"12,57", 5, 0, 3, 2, false},  // third decimal
        {u'7', u"123,5", 0, 0, 3, 2, false},  // fourth integer digit in front
        {u'7', u"123,5", 5, 0, 3, 2, true},
        {u',', u"1234", 1, 0, 3, 2, false},  // "1,234" would have three decimals
        // Out-of-range selections are clamped to the text.
        {u'1', u"12", 9, 4, 3, 0, true},
        {u'1', u"123", -3, 0, 3, 0, false},
    };
    for (const Row &row : rows) {
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(MaxNumber(QChar(row.key), text, row.selStart, row.selLength, row.integers,
                            row.decimals),
                  row.accepted)
            << "key " << int(row.key) << " into \"" << text.toStdString() << "\" at "
            << row.selStart << "+" << row.selLength;
    }
}

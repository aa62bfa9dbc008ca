#include "frame/wire/JsonWriter.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

QByteArray viaUtf16(const QByteArray &utf8, qsizetype maxLength)
{
    frame::JsonWriter out;
    const QString text = QString::fromUtf8(utf8);
    out.writeString(maxLength > 0 ? text.left(maxLength) : text);
    return out.take();
}

QByteArray direct(const QByteArray &utf8, qsizetype maxLength)
{
    frame::JsonWriter out;
    out.writeUtf8String(utf8, maxLength);
    return out.take();
}

// A string written from its UTF-8 gives the bytes its QString would, cut included.
TEST(JsonUtf8StringTest, SameBytesAsTheStringOfTheText)
{
    struct Case
    {
        const char *name;
        QByteArray utf8;
        qsizetype maxLength;
    };
    const Case cases[] = {
        {"plain", "0000000001", 0},
        {"escapes", QByteArray("a\"b\\c\nd\re\tf\x01g\x1f", 14), 0},
        {"nul", QByteArray("a\0b", 3), 0},
        {"accents", "São Paulo – ação", 0},
        {"cut inside accents", "ação ok", 3},
        {"emoji whole", "ab😀cd", 4},
        {"cut between the halves of an emoji", "ab😀cd", 3},
        {"cut before an emoji", "ab😀cd", 2},
        {"cut longer than the text", "abc", 10},
        {"byte order mark", "\xEF\xBB\xBFtexto", 0},
        {"byte order mark, cut", "\xEF\xBB\xBFtexto", 2},
        {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBFtexto", 0},
        {"byte order mark, malformed later",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\xFF",
         0},
        {"byte order mark inside", "texto\xEF\xBB\xBF", 0},
        {"lone continuation byte", "a\x80z", 0},
        {"truncated sequence at the end", "abc\xC3", 0},
        {"overlong slash", "a\xC0\xAFz", 0},
        {"encoded surrogate", "a\xED\xA0\x80z", 0},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80z", 0},
        {"malformed after the cut", "abc\xFF", 3},
        {"malformed before the cut",
         "a\xFF"
         "bcdef",
         3},
        {"noncharacter", "a\xEF\xBF\xBEz", 0},
        {"empty", "", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(direct(c.utf8, c.maxLength), viaUtf16(c.utf8, c.maxLength));
    }
}

// Long plain runs go eight bytes at a time: a character that needs a look of its own, at
// any place of a run, and a cut anywhere, still give the same bytes.
TEST(JsonUtf8StringTest, SpecialCharactersAtEveryPlaceOfALongRun)
{
    const QByteArray plain = "abcdefghijklmnopqrstuvwx";
    const QByteArray specials[] = {
        "\"", "\\", "\n", "\x01", "\x1f", "\x7f", "é", "😀", "\xFF", QByteArray(1, '\0'), " ", "~"};
    for (const QByteArray &special : specials) {
        for (qsizetype at = 0; at <= plain.size(); ++at) {
            const QByteArray text = plain.left(at) + special + plain.mid(at);
            for (const qsizetype cut : {0, 1, 7, 8, 9, 16, 24, 40}) {
                SCOPED_TRACE(text.toStdString() + " / " + std::to_string(cut));
                ASSERT_EQ(direct(text, cut), viaUtf16(text, cut));
            }
        }
    }
}

// A long text goes out in chunks; a pair that straddles the end of a chunk stays whole.
TEST(JsonUtf8StringTest, LongTextsKeepTheirPairsWhole)
{
    for (const qsizetype before : {4094, 4095, 4096, 8191}) {
        SCOPED_TRACE(before);
        const QString text = QString(before, u'a') + QStringLiteral("😀") + QString(5000, u'b') +
                             QStringLiteral("\"\\\n") + QChar(0xD800);
        frame::JsonWriter out;
        out.writeString(text);
        const QByteArray expected = '"' + QByteArray(before, 'a') + "😀" + QByteArray(5000, 'b') +
                                    "\\\"\\\\\\n\xEF\xBF\xBD\"";
        EXPECT_EQ(out.take(), expected);
    }
}

}  // namespace

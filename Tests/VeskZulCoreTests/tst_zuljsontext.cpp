/*
 * Checks ZulJsonText's parse and format against Qt's own JSON reader, which serves as the
 * reference. Each data function fills QtTest columns with rows that its same-named slot reads
 * through QFETCH. readsAsQtDoes needs parse to agree with QJsonDocument::fromJson, and
 * keepsExactValues covers numbers and lone surrogates. refuses needs every bad input rejected with
 * a fixed error prefix. readsBackWhatItWrites sends format's text through both readers, and
 * formatIsIndentedAndSorted pins the exact layout. No state is shared between slots.
 */
#include "Services/ZulJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

class TestZulJsonText : public QObject {
    Q_OBJECT

private slots:
    void readsAsQtDoes_data();
    void readsAsQtDoes();
    void keepsExactValues_data();
    void keepsExactValues();
    void refuses_data();
    void refuses();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
    void formatIsIndentedAndSorted();
};

void TestZulJsonText::readsAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty array") << QByteArray("[]");
    QTest::newRow("empty object with spaces") << QByteArray(" \t\r\n{ } \n");
    QTest::newRow("scalars") << QByteArray(R"([true, false, null, 0, -0, 12, -7.5, 1e3, 2E-2, 0.125])");
    QTest::newRow("nested") << QByteArray(R"({"a": [[1, 2], [3, 4]], "b": {"c": {"d": []}}})");
    QTest::newRow("escapes") << QByteArray(R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u4e2d", "\ud83d\ude00"])");
    // The string ends in a four-byte UTF-8 sequence, so the reader must produce a character
    // outside the 16-bit range as two UTF-16 units, the same way Qt does.
    QTest::newRow("raw UTF-8") << QByteArray("[\"Çivit Zümrüt Camgöbeği ⌥⌘ \xF0\x9F\x98\x80\"]");
    // Qt keeps the last value for a repeated key, and parse must do the same for the comparison to
    // pass.
    QTest::newRow("repeated key keeps the last") << QByteArray(R"({"k": 1, "k": 2})");
    QTest::newRow("unsorted keys") << QByteArray(R"({"zeta": 1, "Alpha": 2, "alpha": 3})");
    QTest::newRow("line of escapes") << QByteArray(R"(["a\nb\nc\n", ""])");
    // These strings and keys are longer than eight bytes and mix escapes, arrows and non-ASCII
    // letters into long plain stretches, so any part of the reader that handles eight bytes at a
    // time is exercised.
    QTest::newRow("plain runs longer than eight bytes")
        << QByteArray("{\"a key of plain letters\": [\"Kira: 25000 TL + aidat 3200 → toplam\\nKira: 25000 TL\", "
                      "\"abcdefghijklmnopqrstuvwxyz\", \"abcdefg\\\"hijklmn\\u00e9opq\"]}");
    // An escape, a letter beyond ASCII and the closing quote at every place in eight bytes.
    for (int at = 0; at < 10; ++at)
        QTest::addRow("special bytes %d bytes in", at)
            << QByteArray("[\"") + QByteArray(at, 'x') + "\\n" + QByteArray(at, 'y') + "Ğ" + QByteArray(at, 'z') + "\"]";
}

void TestZulJsonText::readsAsQtDoes()
{
    QFETCH(QByteArray, text);
    QJsonParseError error;
    const QJsonDocument reference = QJsonDocument::fromJson(text, &error);
    // The row itself must be valid to Qt, so a bad row fails here instead of being blamed on
    // parse.
    QCOMPARE(error.error, QJsonParseError::NoError);
    const ZulResult<QJsonValue> ours = ZulJsonText::parse(text);
    QVERIFY2(ours, qPrintable(ours.error()));
    // A QJsonDocument holds only an object or an array at the top, so the expected value is built
    // from whichever one it holds.
    const QJsonValue expected = reference.isObject() ? QJsonValue(reference.object()) : QJsonValue(reference.array());
    QCOMPARE(ours.value(), expected);
}

void TestZulJsonText::keepsExactValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QJsonValue>("expected");
    // 9007199254740993 is 2^53 + 1, which no double can hold, so the row passes only if parse
    // keeps the number as a 64-bit integer.
    QTest::newRow("integer beyond 2^53") << QByteArray("[9007199254740993]") << QJsonValue(qint64(9007199254740993LL));
    QTest::newRow("smallest 64-bit integer") << QByteArray("[-9223372036854775808]") << QJsonValue(std::numeric_limits<qint64>::min());
    // 2^64 is beyond qint64's range, so the number must come back as a double and not as a wrapped
    // integer.
    QTest::newRow("integer beyond 64 bits is a double") << QByteArray("[18446744073709551616]") << QJsonValue(18446744073709551616.0);
    QTest::newRow("shortest double") << QByteArray("[0.1]") << QJsonValue(0.1);
    QTest::newRow("lone high surrogate") << QByteArray(R"(["x\ud800y"])") << QJsonValue(QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"));
    QTest::newRow("lone low surrogate") << QByteArray(R"(["\udc00"])") << QJsonValue(QString(QChar(0xDC00)));
}

void TestZulJsonText::keepsExactValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QJsonValue, expected);
    const ZulResult<QJsonValue> ours = ZulJsonText::parse(text);
    QVERIFY2(ours, qPrintable(ours.error()));
    const QJsonValue first = ours.value().toArray().at(0);
    QCOMPARE(first, expected);
    // toInteger returns the default -1 unless the double is a whole number within qint64. For
    // example, 0.1 and 2^64 both give -1, so this also checks that both values agree on being
    // whole.
    if (expected.isDouble())
        QCOMPARE(first.toInteger(-1), expected.toInteger(-1));
}

void TestZulJsonText::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only spaces") << QByteArray("   ");
    // Only an object or an array is accepted at the top level, so the bare number, string and null
    // rows are all refused.
    QTest::newRow("top-level number") << QByteArray("14");
    QTest::newRow("top-level string") << QByteArray("\"x\"");
    QTest::newRow("top-level null") << QByteArray("null");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[]");
    QTest::newRow("trailing text") << QByteArray("[] x");
    QTest::newRow("two documents") << QByteArray("[][]");
    QTest::newRow("truncated array") << QByteArray("[1, 2");
    QTest::newRow("truncated string") << QByteArray("[\"abc");
    QTest::newRow("string ends in backslash") << QByteArray("[\"abc\\");
    QTest::newRow("truncated escape") << QByteArray("[\"\\u12\"]");
    QTest::newRow("trailing comma in array") << QByteArray("[1,]");
    QTest::newRow("trailing comma in object") << QByteArray("{\"a\": 1,}");
    QTest::newRow("missing colon") << QByteArray("{\"a\" 1}");
    QTest::newRow("unquoted key") << QByteArray("{a: 1}");
    QTest::newRow("single quotes") << QByteArray("['a']");
    QTest::newRow("leading zero") << QByteArray("[01]");
    QTest::newRow("leading plus") << QByteArray("[+1]");
    QTest::newRow("bare point") << QByteArray("[1.]");
    QTest::newRow("point first") << QByteArray("[.5]");
    QTest::newRow("empty exponent") << QByteArray("[1e]");
    QTest::newRow("hexadecimal") << QByteArray("[0x10]");
    // 1e400 overflows a double to infinity, which JSON cannot express, so it is refused.
    QTest::newRow("infinite") << QByteArray("[1e400]");
    QTest::newRow("NaN word") << QByteArray("[NaN]");
    QTest::newRow("capital True") << QByteArray("[True]");
    QTest::newRow("cut word") << QByteArray("[tru]");
    QTest::newRow("raw newline in string") << QByteArray("[\"a\nb\"]");
    QTest::newRow("raw tab in string") << QByteArray("[\"a\tb\"]");
    QTest::newRow("unknown escape") << QByteArray("[\"\\x41\"]");
    QTest::newRow("bad hex") << QByteArray("[\"\\u00G0\"]");
    QTest::newRow("stray continuation byte") << QByteArray("[\"\x80\"]");
    QTest::newRow("overlong slash") << QByteArray("[\"\xC0\xAF\"]");
    QTest::newRow("encoded surrogate") << QByteArray("[\"\xED\xA0\x80\"]");
    QTest::newRow("beyond U+10FFFF") << QByteArray("[\"\xF4\x90\x80\x80\"]");
    QTest::newRow("cut sequence before quote") << QByteArray("[\"\xE2\x82\"]");
    QTest::newRow("cut sequence at end") << QByteArray("[\"\xE2");
    // The length 7 is passed because the literal holds a zero byte that would otherwise end the
    // array early.
    QTest::newRow("nul byte") << QByteArray("[\"a\0b\"]", 7);
    QTest::newRow("raw newline in a plain run") << QByteArray("[\"abc\ndefghijklmnop\"]");
    // The highest control byte, where an eight-byte test for "below a space" is off by one.
    QTest::newRow("raw unit separator in a plain run") << QByteArray("[\"abcdefgh\x1fijklmnop\"]");
    QTest::newRow("stray byte in a plain run") << QByteArray("[\"abcdefghijk\x80lmnopqrstuvw\"]");
    QTest::newRow("unterminated plain run") << QByteArray("[\"abcdefghijklmnopqrstuvwxyz");
    // 513 levels of nesting are refused, while the 500-level row in readsBackWhatItWrites is
    // accepted.
    QTest::newRow("too deep") << QByteArray(513, '[') + QByteArray(513, ']');
    // 200000 unclosed brackets must still end in a refusal with the usual error prefix.
    QTest::newRow("very deep, unclosed") << QByteArray(200000, '[');
    // Cut at every byte of an escape and of what closes it.
    for (const char *escape : {"\\\"", "\\\\", "\\/", "\\n", "\\u00e9", "\\ud83d\\ude00"}) {
        // Cuts begin at 3, just past the opening ["x. For "\\n" the whole text ["x\n"] is 7 bytes,
        // so the cuts are 3, 4, 5 and 6, and none of them is complete.
        const QByteArray whole = QByteArray("[\"x") + escape + "\"]";
        for (qsizetype cut = 3; cut < whole.size(); ++cut)
            QTest::addRow("%s cut to %d bytes", escape, int(cut)) << whole.left(cut);
    }
}

void TestZulJsonText::refuses()
{
    QFETCH(QByteArray, text);
    // Exactly the input's bytes on the heap, with no terminating zero after
    // them, so that a read past the end is caught by the address sanitizer.
    const std::unique_ptr<char[]> exact(new char[size_t(text.size())]);
    std::copy(text.cbegin(), text.cend(), exact.get());
    // The view covers exactly the copied bytes, so parse is handed no zero terminator to stop at.
    const ZulResult<QJsonValue> ours = ZulJsonText::parse(QByteArrayView(exact.get(), text.size()));
    QVERIFY(!ours);
    // Every refusal, whatever its cause, must report its position with this same opening phrase.
    QVERIFY2(ours.error().startsWith("not valid JSON at byte "), qPrintable(ours.error()));
}

void TestZulJsonText::readsBackWhatItWrites_data()
{
    QTest::addColumn<QJsonValue>("value");
    QString controls;
    // The string collects all 32 code units from 0 to 0x1F, each of which must be escaped in the
    // written text; DEL is then added to it.
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    QTest::newRow("every control character") << QJsonValue(QJsonArray{controls + QStringLiteral("\x7f")});
    // Surrogates without their partner must come through format and parse unchanged, and Qt must
    // read them the same way.
    QTest::newRow("unpaired surrogates") << QJsonValue(QJsonArray{QStringLiteral("a") + QChar(0xD83D), QString(QChar(0xDE00)) + "b"});
    QTest::newRow("separators and emoji")
        << QJsonValue(QJsonObject{{"t", QString::fromUtf8("\u2028\u2029\u0085 \U0001F468\u200D\U0001F469")}});
    // The rows cover tiny and huge doubles, a value with no short decimal form, whole doubles,
    // 2^62 and the smallest qint64, so number formatting must keep both the value and its
    // integer-or-double kind.
    QTest::newRow("numbers") << QJsonValue(QJsonArray{1e-300, -1.5e300, 0.1, 340, qint64(1) << 62,
                                                      std::numeric_limits<qint64>::min(), 1e22, -0.5});
    QTest::newRow("empty containers") << QJsonValue(QJsonObject{{"a", QJsonArray()}, {"o", QJsonObject()}, {"s", ""}});
    // The lambda starts from [1] and wraps it 499 times, which gives 500 nested arrays, below the
    // 513 that refuses rejects.
    QTest::newRow("depth 500") << [] {
        QJsonValue v = QJsonArray{1};
        for (int i = 0; i < 499; ++i)
            v = QJsonArray{v};
        return v;
    }();
}

void TestZulJsonText::readsBackWhatItWrites()
{
    QFETCH(QJsonValue, value);
    const QByteArray text = ZulJsonText::format(value);
    const ZulResult<QJsonValue> back = ZulJsonText::parse(text);
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(back.value(), value);
    // An independent reader must see the same thing in the text.
    QJsonParseError error;
    const QJsonDocument reference = QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QtTest compares the read-back value with the original value, not the text, so formatting
    // choices Qt reads the same way still pass.
    QCOMPARE(reference.isObject() ? QJsonValue(reference.object()) : QJsonValue(reference.array()), value);
}

void TestZulJsonText::formatIsIndentedAndSorted()
{
    const QJsonObject object{{"b", QJsonArray{1, "x"}}, {"a", true}, {"c", QJsonObject{{"d", QJsonValue()}}},
                             {"e", QJsonArray()}, {"f", QJsonObject()}, {"g", 2.5}};
    // The expected layout uses four-space indents, keys in order, empty containers written as []
    // and {} on one line, and a final newline.
    QCOMPARE(ZulJsonText::format(object),
             QByteArray("{\n"
                        "    \"a\": true,\n"
                        "    \"b\": [\n"
                        "        1,\n"
                        "        \"x\"\n"
                        "    ],\n"
                        "    \"c\": {\n"
                        "        \"d\": null\n"
                        "    },\n"
                        "    \"e\": [],\n"
                        "    \"f\": {},\n"
                        "    \"g\": 2.5\n"
                        "}\n"));
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object, which these tests do
// not need.
QTEST_APPLESS_MAIN(TestZulJsonText)
#include "tst_zuljsontext.moc"

/*
 * Reads and writes JSON text as UTF-8 bytes. Parser walks the bytes with one cursor, building
 * QJsonValues recursively under a nesting limit. It records the first fault with its byte offset
 * and ignores later ones, so each container checks m_error after every child it parses. Its
 * readFlatObject reads only one object of strings, booleans, nulls and string arrays, handing each
 * member to a callback and returning false without a reason on anything else. Writer appends
 * indented text in a single pass, and both sides scan strings eight bytes at a time using word
 * masks.
 */
#include "Services/ZulJsonText.h"

#include <QJsonArray>
#include <QLocale>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The top-level container counts as depth 1, so 512 nested levels are accepted and the 513th fails
// as "nested too deeply".
constexpr int kMaxDepth = 512;

// Eight bytes of a string at a time: a notes file is mostly long runs of
// plain ASCII between escapes. Each mask below has the high bit of its
// lowest byte of interest exact (a borrow only runs upwards from it).
constexpr quint64 kEveryByte = 0x0101010101010101ULL;
constexpr quint64 kHighBits = 0x8080808080808080ULL;

// memcpy reads eight bytes from any address, whatever its alignment.
quint64 loadEight(const unsigned char *at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

quint64 bytesEqualTo(quint64 word, unsigned char byte)
{
    const quint64 zeroWhereByte = word ^ (kEveryByte * byte);
    // XOR turns each byte equal to `byte` into zero. Subtracting one from every byte then borrows
    // into the high bit of a zero byte, and & ~zeroWhereByte drops bytes whose own high bit was
    // set. The lowest flagged byte is always a real match; a borrow can flag bytes above it, so
    // only the lowest is ever used.
    return (zeroWhereByte - kEveryByte) & ~zeroWhereByte & kHighBits;
}

quint64 quotesOrBackslashes(quint64 word)
{
    // A quote or a backslash is what ends a run of plain bytes when looking for a string's end.
    return bytesEqualTo(word, '"') | bytesEqualTo(word, '\\');
}

// Quotes, backslashes, control characters and bytes outside ASCII: the bytes
// that are not a character of their own.
quint64 specialBytes(quint64 word)
{
    // With every high bit set first, no byte borrows from the next one.
    const quint64 control = ~((word | kHighBits) - kEveryByte * 0x20) & kHighBits;
    // Example: 0x1F becomes 0x9F, minus 0x20 gives 0x7F with the high bit clear, so it is flagged;
    // 'A' (0x41) becomes 0xC1, minus 0x20 gives 0xA1, not flagged. Bytes of 0x80 and above are
    // flagged by word & kHighBits.
    return (word & kHighBits) | control | quotesOrBackslashes(word);
}

// How many bytes of `word`, from its first, come before the first one `mask` marks.
int bytesBefore(quint64 mask)
{
    // countr_zero finds the lowest flagged bit, and bytes are eight bits wide, so a flag at bit 23
    // means two plain bytes come first. No flag means all eight are plain.
    return mask ? std::countr_zero(mask) / 8 : 8;
}

// The closing quote of the string whose text begins at `from`, or `end`
// when it has none. A backslash as the last byte escapes nothing.
const unsigned char *stringEndFrom(const unsigned char *from, const unsigned char *end)
{
    const unsigned char *scan = from;
    // With eight bytes left, plain bytes are skipped in one step. A stop at a backslash falls
    // through to the byte-wise step, which jumps over the escaped byte: in ab\"c" the scan stops
    // at offset 2, steps to 4, then ends at the quote at 5.
    while (scan < end && *scan != '"') {
        if (end - scan >= 8) {
            const int plain = bytesBefore(quotesOrBackslashes(loadEight(scan)));
            scan += plain;
            if (plain == 8 || *scan == '"')
                continue;
        }
        // A lone backslash at the very end reports no closing quote.
        if (*scan == '\\' && end - scan < 2)
            return end;
        scan += (*scan == '\\') ? 2 : 1;
    }
    return scan;
}

class Parser {
public:
    explicit Parser(QByteArrayView text)
        : m_begin(reinterpret_cast<const unsigned char *>(text.data())),
          m_pos(m_begin), m_end(m_begin + text.size())
    {
    }

    ZulResult<QJsonValue> parseDocument()
    {
        // The top level must be an object or an array. Trailing text is checked only after a clean
        // parse, so the message names the first fault.
        skipWhiteSpace();
        QJsonValue value;
        if (m_pos < m_end && (*m_pos == '{' || *m_pos == '['))
            value = parseValue(0);
        else
            fail("expected an object or an array");
        if (m_error.isEmpty()) {
            skipWhiteSpace();
            if (m_pos != m_end)
                fail("unexpected text after the end");
        }
        if (!m_error.isEmpty())
            return ZulResult<QJsonValue>::failure(m_error);
        return ZulResult<QJsonValue>::success(value);
    }

    // A false result carries no reason; nested objects, numbers, keys with escapes or non-ASCII
    // bytes, and text after the closing brace all end the read here.
    bool readFlatObject(const std::function<bool(QByteArrayView, ZulJsonText::FlatValue &)> &member)
    {
        using Kind = ZulJsonText::FlatValue::Kind;
        if (!consume('{'))
            return false;
        if (!consume('}')) {
            do {
                skipWhiteSpace();
                if (m_pos == m_end || *m_pos != '"')
                    return false;
                const unsigned char *keyStart = ++m_pos;
                // Keys hold only printable ASCII without escapes, so each key is a view into the
                // input with no decoding, valid only while that text is.
                while (m_pos < m_end && *m_pos >= 0x20 && *m_pos < 0x7F && *m_pos != '"' && *m_pos != '\\')
                    ++m_pos;
                if (m_pos == m_end || *m_pos != '"')
                    return false;
                const QByteArrayView key(keyStart, m_pos - keyStart);
                ++m_pos;
                if (!consume(':'))
                    return false;
                skipWhiteSpace();
                if (m_pos == m_end)
                    return false;
                ZulJsonText::FlatValue value;
                // Each kind fills one field of FlatValue. null only consumes the word and leaves
                // the value as default-constructed.
                switch (*m_pos) {
                case '"':
                    value.kind = Kind::string;
                    if (!parseString(value.text))
                        return false;
                    break;
                case 't':
                case 'f':
                    value.kind = Kind::boolean;
                    value.flag = *m_pos == 't';
                    if (!consumeWord(value.flag ? "true" : "false"))
                        return false;
                    break;
                case 'n':
                    if (!consumeWord("null"))
                        return false;
                    break;
                case '[':
                    ++m_pos;
                    value.kind = Kind::strings;
                    // An empty array is still kind strings, with no items.
                    if (consume(']'))
                        break;
                    do {
                        skipWhiteSpace();
                        if (m_pos == m_end || *m_pos != '"')
                            return false;
                        QString item;
                        if (!parseString(item))
                            return false;
                        value.texts.append(std::move(item));
                    } while (consume(','));
                    if (!consume(']'))
                        return false;
                    break;
                default:
                    return false;
                }
                // The callback may refuse a member by returning false, which stops the read at
                // once.
                if (!member(key, value))
                    return false;
            } while (consume(','));
            if (!consume('}'))
                return false;
        }
        skipWhiteSpace();
        // Succeeds only when nothing but whitespace follows the closing brace.
        return m_pos == m_end;
    }

private:
    const unsigned char *m_begin;
    const unsigned char *m_pos;
    const unsigned char *m_end;
    QString m_error;

    void fail(const char *what)
    {
        // Only the first failure is kept, so later calls reporting knock-on faults never hide the
        // cause. The offset is where m_pos stands at the call.
        if (m_error.isEmpty())
            m_error = QStringLiteral("not valid JSON at byte %1: %2")
                          .arg(qint64(m_pos - m_begin))
                          .arg(QLatin1StringView(what));
    }

    void skipWhiteSpace()
    {
        while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }

    // Skips whitespace before testing, so callers need not.
    bool consume(char c)
    {
        skipWhiteSpace();
        if (m_pos < m_end && *m_pos == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool consumeWord(const char *word)
    {
        const size_t length = std::strlen(word);
        // Compares bytes only; whatever follows the word is left to the caller's next step.
        if (size_t(m_end - m_pos) < length || std::memcmp(m_pos, word, length) != 0)
            return false;
        m_pos += length;
        return true;
    }

    // Containers are entered with depth + 1 and their members parsed at that same depth, so each
    // nesting level adds exactly one.
    QJsonValue parseValue(int depth)
    {
        skipWhiteSpace();
        if (m_pos == m_end) {
            fail("unexpected end");
            return {};
        }
        switch (*m_pos) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            QString text;
            if (parseString(text))
                return text;
            return {};
        }
        case 't':
            if (consumeWord("true"))
                return true;
            break;
        case 'f':
            if (consumeWord("false"))
                return false;
            break;
        case 'n':
            if (consumeWord("null"))
                return QJsonValue(QJsonValue::Null);
            break;
        default:
            if (*m_pos == '-' || (*m_pos >= '0' && *m_pos <= '9'))
                return parseNumber();
            break;
        }
        // Reached for a word other than true, false or null, or a byte that cannot start a value.
        fail("unexpected character");
        return {};
    }

    QJsonValue parseObject(int depth)
    {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
            return {};
        }
        // The caller has already seen the '{', so it is stepped over unchecked.
        ++m_pos;  // '{'
        QJsonObject object;
        if (consume('}'))
            return object;
        do {
            skipWhiteSpace();
            if (m_pos == m_end || *m_pos != '"') {
                fail("expected a key");
                return {};
            }
            QString key;
            if (!parseString(key))
                return {};
            if (!consume(':')) {
                fail("expected ':'");
                return {};
            }
            QJsonValue value = parseValue(depth);
            if (!m_error.isEmpty())
                return {};
            // QJsonObject::insert replaces an existing key, so with duplicate keys the last value
            // wins.
            object.insert(key, value);
        } while (consume(','));
        // The object is returned even after a failure; m_error is set and every caller checks it.
        if (!consume('}'))
            fail("expected ',' or '}'");
        return object;
    }

    QJsonValue parseArray(int depth)
    {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
            return {};
        }
        ++m_pos;  // '['
        QJsonArray array;
        if (consume(']'))
            return array;
        do {
            QJsonValue value = parseValue(depth);
            if (!m_error.isEmpty())
                return {};
            array.append(value);
        } while (consume(','));
        if (!consume(']'))
            fail("expected ',' or ']'");
        return array;
    }

    QJsonValue parseNumber()
    {
        const unsigned char *start = m_pos;
        // whole stays true only without a fraction or exponent; such numbers are tried as qint64
        // first, so a whole number is not rounded through a double.
        bool whole = true;
        const auto digits = [this] {
            const unsigned char *from = m_pos;
            while (m_pos < m_end && *m_pos >= '0' && *m_pos <= '9')
                ++m_pos;
            return m_pos > from;
        };
        if (*m_pos == '-')
            ++m_pos;
        // A leading zero takes no further digits: "012" reads as 0, and the "12" then fails in the
        // enclosing container.
        if (m_pos < m_end && *m_pos == '0') {
            ++m_pos;
        } else if (!digits()) {
            fail("malformed number");
            return {};
        }
        if (m_pos < m_end && *m_pos == '.') {
            whole = false;
            ++m_pos;
            if (!digits()) {
                fail("malformed number");
                return {};
            }
        }
        if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
            whole = false;
            ++m_pos;
            if (m_pos < m_end && (*m_pos == '+' || *m_pos == '-'))
                ++m_pos;
            if (!digits()) {
                fail("malformed number");
                return {};
            }
        }
        const char *first = reinterpret_cast<const char *>(start);
        const char *last = reinterpret_cast<const char *>(m_pos);
        // Example: 9223372036854775808 overflows qint64, so this from_chars fails and the same
        // text is read as a double below.
        if (whole) {
            qint64 integer = 0;
            const auto [end, ec] = std::from_chars(first, last, integer);
            if (ec == std::errc() && end == last)
                return integer;
        }
        double number = 0;
        const auto [end, ec] = std::from_chars(first, last, number);
        // A double out of range, such as 1e400, fails; m_pos goes back to the number's start so
        // the reported offset points at it.
        if (ec != std::errc() || end != last) {
            m_pos = start;
            fail("number out of range");
            return {};
        }
        return number;
    }

    int hexValue(unsigned char c) const
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool readHex4(char16_t &unit)
    {
        // Takes four hex digits of either case: "00e9" gives 0xE9. m_pos advances only when all
        // four are valid.
        if (m_end - m_pos < 4) {
            fail("short \\u escape");
            return false;
        }
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(m_pos[i]);
            if (h < 0) {
                fail("malformed \\u escape");
                return false;
            }
            value = value * 16 + unsigned(h);
        }
        m_pos += 4;
        unit = char16_t(value);
        return true;
    }

    // Decodes one UTF-8 sequence starting at m_pos (which is >= 0x80),
    // refusing overlong forms, surrogates and values beyond U+10FFFF.
    bool decodeUtf8(char16_t *&out)
    {
        const unsigned char lead = *m_pos;
        int length;
        char32_t cp;
        char32_t minimum;
        // Lead bytes C0 and C1 can only start overlong forms, and F5 upward only values beyond
        // U+10FFFF, so the ranges leave them out; minimum catches the remaining overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            fail("invalid UTF-8");
            return false;
        }
        if (m_end - m_pos < length) {
            fail("invalid UTF-8");
            return false;
        }
        for (int i = 1; i < length; ++i) {
            const unsigned char c = m_pos[i];
            if ((c & 0xC0) != 0x80) {
                fail("invalid UTF-8");
                return false;
            }
            // Example: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            fail("invalid UTF-8");
            return false;
        }
        m_pos += length;
        // Code points from U+10000 become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving D83D and DE00. Four input bytes yield two units, so output never overtakes input.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = char16_t(0xD800 + (cp >> 10));
            *out++ = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = char16_t(cp);
        }
        return true;
    }

    bool parseString(QString &text)
    {
        ++m_pos;  // opening quote
        // A string never holds more UTF-16 units than its encoded bytes; find
        // its end first so the buffer is sized once.
        const unsigned char *const scan = stringEndFrom(m_pos, m_end);
        // stringEndFrom returns m_end when there is no closing quote, a final lone backslash
        // included.
        if (scan == m_end) {
            fail("unterminated string");
            return false;
        }
        const unsigned char *const closingQuote = scan;
        // Exactly that, without the room to grow a resize would leave: a
        // note's text is kept as it is read.
        text = QString(scan - m_pos, Qt::Uninitialized);
        // The buffer is filled in place through data(); the truncate at the end sets the real
        // length.
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        char16_t *const begin = out;
        while (true) {
            if (m_pos == m_end) {
                fail("unterminated string");
                return false;
            }
            // Eight units always fit: the text has room for every byte up to
            // the closing quote, and is never ahead of them.
            if (closingQuote - m_pos >= 8) {
                // All eight bytes are stored as units, but out and m_pos advance only past the
                // plain ones; later writes overwrite the rest.
                const int plain = bytesBefore(specialBytes(loadEight(m_pos)));
                for (int i = 0; i < 8; ++i)
                    out[i] = m_pos[i];
                out += plain;
                m_pos += plain;
                if (plain == 8)
                    continue;
            }
            const unsigned char c = *m_pos;
            if (c == '"') {
                ++m_pos;
                break;
            }
            // JSON requires raw control bytes in a string to be escaped.
            if (c < 0x20) {
                fail("control character in string");
                return false;
            }
            if (c < 0x80 && c != '\\') {
                *out++ = c;
                ++m_pos;
                continue;
            }
            if (c >= 0x80) {
                if (!decodeUtf8(out))
                    return false;
                continue;
            }
            ++m_pos;  // backslash; the scan above found a byte after it
            if (m_pos == m_end) {
                fail("unterminated string");
                return false;
            }
            const unsigned char e = *m_pos++;
            switch (e) {
            case '"': *out++ = u'"'; break;
            case '\\': *out++ = u'\\'; break;
            case '/': *out++ = u'/'; break;
            case 'b': *out++ = u'\b'; break;
            case 'f': *out++ = u'\f'; break;
            case 'n': *out++ = u'\n'; break;
            case 'r': *out++ = u'\r'; break;
            case 't': *out++ = u'\t'; break;
            case 'u': {
                // Lone surrogates are kept as they are: the writer escapes a
                // QString's unpaired surrogate this way, and it must read back.
                char16_t unit;
                if (!readHex4(unit))
                    return false;
                *out++ = unit;
                break;
            }
            default:
                // m_pos steps back onto the unknown escape letter so the error offset names it.
                --m_pos;
                fail("unknown escape");
                return false;
            }
        }
        text.truncate(out - begin);
        return true;
    }
};

// Qt's writer builds nested containers by inserting into growing buffers,
// which copies a large notes file over and over; this one only appends.
class Writer {
public:
    // Appends into the caller's QByteArray, held by reference, so that buffer must outlive the
    // Writer.
    explicit Writer(QByteArray &out) : m_out(out) {}

    // depth is the indentation level of the line the value starts on; members of containers are
    // written one level deeper.
    void write(const QJsonValue &value, int depth)
    {
        switch (value.type()) {
        case QJsonValue::Null:
        // Undefined has no JSON form and is written as null too.
        case QJsonValue::Undefined:
            m_out.append("null");
            break;
        case QJsonValue::Bool:
            m_out.append(value.toBool() ? "true" : "false");
            break;
        case QJsonValue::Double:
            writeNumber(value);
            break;
        case QJsonValue::String:
            writeString(value.toString());
            break;
        case QJsonValue::Array:
            writeArray(value.toArray(), depth);
            break;
        case QJsonValue::Object:
            writeObject(value.toObject(), depth);
            break;
        }
    }

private:
    QByteArray &m_out;

    // Four spaces per level.
    void indent(int depth) { m_out.append(QByteArray(4 * depth, ' ')); }

    void writeArray(const QJsonArray &array, int depth)
    {
        // Empty containers stay on one line as [] and {}.
        if (array.isEmpty()) {
            m_out.append("[]");
            return;
        }
        m_out.append("[\n");
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                m_out.append(",\n");
            indent(depth + 1);
            write(array.at(i), depth + 1);
        }
        m_out.append('\n');
        indent(depth);
        m_out.append(']');
    }

    void writeObject(const QJsonObject &object, int depth)
    {
        if (object.isEmpty()) {
            m_out.append("{}");
            return;
        }
        m_out.append("{\n");
        bool first = true;
        // QJsonObject iterates in ascending key order.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!first)
                m_out.append(",\n");
            first = false;
            indent(depth + 1);
            writeString(it.key());
            m_out.append(": ");
            write(it.value(), depth + 1);
        }
        m_out.append('\n');
        indent(depth);
        m_out.append('}');
    }

    void writeNumber(const QJsonValue &value)
    {
        // Integers are written exactly, whatever their size; JSON has no
        // text for infinity or NaN, so those become null.
        if (value.toInteger(0) == value.toInteger(1)) {
            m_out.append(QByteArray::number(value.toInteger()));
            return;
        }
        const double number = value.toDouble();
        // FloatingPointShortest writes the fewest digits that read back as the same double, so 0.1
        // is written "0.1".
        if (std::isfinite(number))
            m_out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
        else
            m_out.append("null");
    }

public:
    void writeString(const QString &text)
    {
        static const char hex[] = "0123456789abcdef";
        const qsizetype start = m_out.size();
        // The longest form of one UTF-16 unit is a six-byte \uXXXX escape.
        m_out.resize(start + 2 + 6 * text.size());
        char *out = m_out.data() + start;
        *out++ = '"';
        const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
        const char16_t *const end = src + text.size();
        const auto escapeUnit = [&out](char16_t u) {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = hex[(u >> 12) & 0xF];
            *out++ = hex[(u >> 8) & 0xF];
            *out++ = hex[(u >> 4) & 0xF];
            *out++ = hex[u & 0xF];
        };
        while (src < end) {
            const char16_t u = *src++;
            // UTF-8 by range: below 0x80 one byte, below 0x800 two (é, U+00E9, as C3 A9), a
            // surrogate pair four, any other unit three. "/" is written without an escape.
            if (u < 0x80) {
                switch (u) {
                case u'"': *out++ = '\\'; *out++ = '"'; break;
                case u'\\': *out++ = '\\'; *out++ = '\\'; break;
                case u'\b': *out++ = '\\'; *out++ = 'b'; break;
                case u'\f': *out++ = '\\'; *out++ = 'f'; break;
                case u'\n': *out++ = '\\'; *out++ = 'n'; break;
                case u'\r': *out++ = '\\'; *out++ = 'r'; break;
                case u'\t': *out++ = '\\'; *out++ = 't'; break;
                default:
                    if (u < 0x20)
                        escapeUnit(u);
                    else
                        *out++ = char(u);
                }
            } else if (u < 0x800) {
                *out++ = char(0xC0 | (u >> 6));
                *out++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && src < end && QChar::isLowSurrogate(*src)) {
                const char32_t cp = QChar::surrogateToUcs4(u, *src++);
                *out++ = char(0xF0 | (cp >> 18));
                *out++ = char(0x80 | ((cp >> 12) & 0x3F));
                *out++ = char(0x80 | ((cp >> 6) & 0x3F));
                *out++ = char(0x80 | (cp & 0x3F));
            } else if (QChar::isSurrogate(u)) {
                // An unpaired surrogate has no UTF-8 form; the escape keeps it.
                escapeUnit(u);
            } else {
                *out++ = char(0xE0 | (u >> 12));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            }
        }
        *out++ = '"';
        // Shrinks the buffer from its worst-case size to the bytes actually written.
        m_out.truncate(out - m_out.constData());
    }
};

} // namespace

namespace ZulJsonText {

ZulResult<QJsonValue> parse(QByteArrayView text)
{
    // Each call makes its own Parser; nothing carries over between calls.
    return Parser(text).parseDocument();
}

QByteArray format(const QJsonValue &value)
{
    QByteArray out;
    // Reserves 64 KiB up front, and the text ends with a newline.
    out.reserve(64 * 1024);
    Writer(out).write(value, 0);
    out.append('\n');
    return out;
}

bool readFlatObject(QByteArrayView text, const std::function<bool(QByteArrayView key, FlatValue &value)> &member)
{
    return Parser(text).readFlatObject(member);
}

qsizetype stringEnd(QByteArrayView text, qsizetype from)
{
    const auto *const begin = reinterpret_cast<const unsigned char *>(text.data());
    // from is clamped to the text's size. The result is the closing quote's offset, or text.size()
    // when there is none.
    return stringEndFrom(begin + std::min(from, text.size()), begin + text.size()) - begin;
}

void appendString(QByteArray &out, const QString &text)
{
    // Unlike format, appendString and appendValue add no final newline.
    Writer(out).writeString(text);
}

void appendValue(QByteArray &out, const QJsonValue &value, int depth)
{
    // depth sets the indentation of nested lines, so a value placed inside a container the caller
    // writes itself lines up with it.
    Writer(out).write(value, depth);
}

} // namespace ZulJsonText

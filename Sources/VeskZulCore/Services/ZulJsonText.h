#pragma once

#include "Models/ZulResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>

// The text form of the notes, settings and rates files.
//
// Both directions are our own, for speed with a large collection: Qt's
// reader builds every string that holds an escape one character at a time
// (and a notes file is mostly such strings: every line break is one), and
// its writer copies the growing text again for each nested container.
namespace ZulJsonText {

// Strict JSON: a single object or array, UTF-8 without a byte-order mark,
// nothing but white space after it, nesting at most 512 levels deep. An
// integer that fits 64 bits is kept exactly; a number beyond the range of a
// double is refused. A repeated key keeps its last value.
ZulResult<QJsonValue> parse(QByteArrayView text);

// A member's value as readFlatObject() hands it over.
struct FlatValue {
    enum class Kind { string, boolean, null, strings };
    Kind kind = Kind::null;
    QString text;       // a string
    bool flag = false;  // a boolean
    QStringList texts;  // an array of strings
};

// The members of one object read straight from its text, with nothing built
// on the way, for a reader that only wants strings, booleans, nulls and
// arrays of strings: `member(key, value)` gets each in the order they
// stand, the key as its bytes in the text, and may take the value's texts.
// Strings are read exactly as parse() reads them. False as soon as `text`
// is anything but white space around such an object in strict JSON, a key
// holds an escape or a byte outside printable ASCII, or `member` returns
// false: the caller then reads the text with parse(), which takes any JSON
// and says what is wrong. Members handed over before that are to be dropped.
bool readFlatObject(QByteArrayView text, const std::function<bool(QByteArrayView key, FlatValue &value)> &member);

// Where the string whose text begins at `from` (just after its opening
// quote) ends: the index of its closing quote, escapes skipped, or
// text.size() when it has none.
qsizetype stringEnd(QByteArrayView text, qsizetype from);

// Pretty-printed: one member per line, four-space indentation, keys in
// ascending order, empty containers as [] and {}, UTF-8, a final newline.
// An unpaired surrogate is kept as a \uXXXX escape; a number that is not
// finite (which JSON cannot hold) is written as null.
QByteArray format(const QJsonValue &value);

// Pieces of format()'s text, for writers that assemble it themselves: a
// string, and a value standing `depth` levels deep, exactly as format()
// writes them there (no final newline).
void appendString(QByteArray &out, const QString &text);
void appendValue(QByteArray &out, const QJsonValue &value, int depth);

} // namespace ZulJsonText

/*
 * Checks the note model end to end: tint lookup and its fixed order, the title and preview taken
 * from a note's text, JSON writing and reading, the ISO date parser, and equality. Most cases
 * start from one fully populated sample note and change a single field or JSON key, so a failure
 * points at that one difference. JSON is read two ways. ZulNote::fromJson works on a parsed object
 * and explains any refusal. ZulNote::fromJsonText reads formatted text directly and must either
 * agree with fromJson or decline. Each *_data function fills QTest columns that the slot of the
 * same name fetches row by row.
 */
#include "Models/ZulIsoDate.h"
#include "Models/ZulNote.h"
#include "Models/ZulNoteTint.h"
#include "Services/ZulJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

namespace {

// Upper-case canonical form; toJson must write the id back exactly like this, and a lower-cased
// copy must still read.
const QString kId = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF");

// Every field is set and none is at its default, with a frame and two distinct dates, so a round
// trip that drops or swaps a field shows up.
ZulNote sampleNote()
{
    return ZulNote(QUuid::fromString(kId), QStringLiteral("Groceries"), QStringLiteral("milk\neggs"),
                   ZulNoteTint::amber, true, false, true, QRectF(10.5, -20, 340, 360),
                   {QStringLiteral("home"), QStringLiteral("weekly")},
                   QDateTime(QDate(2025, 1, 10), QTime(12, 0), Qt::UTC),
                   QDateTime(QDate(2025, 1, 11), QTime(8, 30, 15), Qt::UTC));
}

QJsonObject sampleObject()
{
    return sampleNote().toJson();
}

// Only title and content differ from the sample, so the title and preview tests depend on nothing
// else.
ZulNote noteWith(const QString &title, const QString &content)
{
    ZulNote note = sampleNote();
    note.title = title;
    note.content = content;
    return note;
}

} // namespace

class TestZulNote : public QObject {
    Q_OBJECT

private slots:
    void tintTable_data();
    void tintTable();
    void tintOrderAndUnknownRaw();

    void displayTitle_data();
    void displayTitle();
    void previewSnippet_data();
    void previewSnippet();

    void jsonRoundTrip_data();
    void jsonRoundTrip();
    void writesCanonicalUpperCaseIdAndWholeSeconds();
    void omitsAbsentOrNonFiniteFrame_data();
    void omitsAbsentOrNonFiniteFrame();
    void readsLenientParts_data();
    void readsLenientParts();
    void rejectsMalformedNote_data();
    void rejectsMalformedNote();

    void isoDateForms_data();
    void isoDateForms();

    void equality_data();
    void equality();
};

void TestZulNote::tintTable_data()
{
    // Colours are compared as 24-bit integers; each row must match the raw name, both labels and
    // the three hex values exactly.
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("tr");
    QTest::addColumn<quint32>("accent");
    QTest::addColumn<quint32>("top");
    QTest::addColumn<quint32>("bottom");
    QTest::newRow("indigo") << "indigo" << "Indigo" << QString::fromUtf8("Çivit") << 0x7CA4FFu << 0x24347Au << 0x0E1538u;
    QTest::newRow("emerald") << "emerald" << "Emerald" << QString::fromUtf8("Zümrüt") << 0x47E6C1u << 0x155E53u << 0x0A2124u;
    QTest::newRow("amber") << "amber" << "Amber" << "Kehribar" << 0xFFA95Cu << 0x6E391Du << 0x24130Bu;
    QTest::newRow("coral") << "coral" << "Coral" << "Mercan" << 0xF472D0u << 0x661F5Du << 0x220B25u;
    QTest::newRow("cyan") << "cyan" << "Cyan" << QString::fromUtf8("Camgöbeği") << 0x38E8FFu << 0x105163u << 0x081F2Bu;
    QTest::newRow("violet") << "violet" << "Violet" << "Mor" << 0xA98BFFu << 0x422878u << 0x1B1136u;
}

void TestZulNote::tintTable()
{
    QFETCH(QString, raw);
    const std::optional<ZulNoteTint> tint = ZulNoteTintFromRaw(raw);
    QVERIFY(tint);
    // For every tint, the raw value and the id are the same string.
    QCOMPARE(rawValue(*tint), raw);
    QCOMPARE(id(*tint), raw);
    QTEST(labelEN(*tint), "en");
    QTEST(labelTR(*tint), "tr");
    QTEST(accentHex(*tint), "accent");
    QTEST(surfaceTopHex(*tint), "top");
    QTEST(surfaceBottomHex(*tint), "bottom");
}

void TestZulNote::tintOrderAndUnknownRaw()
{
    // The order of ZulNoteTintAllCases is fixed, and lookup is exact and case-sensitive: a
    // capitalised name, an unknown name and an empty string all give no tint.
    QStringList order;
    for (ZulNoteTint tint : ZulNoteTintAllCases())
        order << rawValue(tint);
    QCOMPARE(order, QStringList({"indigo", "emerald", "amber", "coral", "cyan", "violet"}));
    QVERIFY(!ZulNoteTintFromRaw(QStringLiteral("Indigo")));
    QVERIFY(!ZulNoteTintFromRaw(QStringLiteral("pink")));
    QVERIFY(!ZulNoteTintFromRaw(QString()));
}

void TestZulNote::displayTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    // A non-blank title, trimmed, wins at any length. Otherwise the first non-blank content line
    // is trimmed, stripped of a leading '#' or '-' and the spaces after it, and cut to 48
    // user-perceived characters. When nothing is left, the title is Untitled.
    const QString sixty(60, u'a');
    QTest::newRow("title trimmed") << "  Groceries  " << "ignored" << "Groceries";
    QTest::newRow("long title kept whole") << sixty << "" << sixty;
    QTest::newRow("title of blanks falls back to text") << " \t\n " << "Shopping" << "Shopping";
    QTest::newRow("heading after empty lines") << "" << "\n\n## Budget 2025\nmore" << "Budget 2025";
    // The dash and space go but the bracket stays, so a task line keeps its box.
    QTest::newRow("task keeps its bracket") << "" << "- [ ] buy milk" << "[ ] buy milk";
    // The first non-blank line is used even when stripping empties it: "---" leaves nothing, so
    // the result is Untitled rather than the next line, Word.
    QTest::newRow("line used up by dashes") << "" << "---\nWord" << "Untitled";
    // Sixty letters in the content are cut to the first 48, while the same sixty as a title are
    // kept whole.
    QTest::newRow("first 48 letters") << "" << sixty << QString(48, u'a');
    QTest::newRow("blank content") << "" << " \n\t\n  " << "Untitled";
    QTest::newRow("empty content") << "" << "" << "Untitled";
    // Only the '#' is stripped; the tab after it is not a space and stays.
    QTest::newRow("tab is not skipped") << "" << "#\tTabbed" << "\tTabbed";
    QTest::newRow("line trimmed before skipping") << "" << "   # Spaced  \nx" << "Spaced";
    // A lone \r breaks a line as \n does, so the two leading ones make empty lines that are passed
    // over.
    QTest::newRow("carriage return ends a line") << "" << "\r\rFirst\rSecond" << "First";
    // U+2028 and U+2029 also end a line.
    QTest::newRow("line separator ends a line") << "" << QString::fromUtf8("\u2028Sep\u2029Next") << "Sep";
    // Stripping applies only at the very start of the line, never inside it.
    QTest::newRow("hash inside kept") << "" << "C# notes" << "C# notes";
    // 47 letters then a family emoji of seven code points: it counts as one character.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Cutting by code units would split the emoji; the 48-character limit counts it as one, so it
    // is kept whole and only "tail" goes.
    QTest::newRow("emoji is one character") << "" << QString(47, u'b') + family + "tail"
                                            << QString(47, u'b') + family;
    // e plus a combining accent is two code units but one character: 50 of them are cut to 48,
    // which is 96 code units.
    const QString eAcute = QString::fromUtf8("e\u0301");
    QTest::newRow("combining mark stays with its letter")
        << "" << eAcute.repeated(50) << eAcute.repeated(48);
}

void TestZulNote::displayTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QTEST(noteWith(title, content).displayTitle(), "expected");
}

void TestZulNote::previewSnippet_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    // The preview skips blank lines and lines starting with '#' after trimming, takes the next two
    // lines trimmed, and joins them with " · ". The third line here is dropped.
    QTest::newRow("two text lines joined")
        << "# Heading\n\nfirst line\n  second line  \nthird" << QString::fromUtf8("first line · second line");
    // With no text lines left, the snippet is empty rather than a fallback word.
    QTest::newRow("headings only") << "# One\n## Two\n" << "";
    QTest::newRow("one text line") << "# H\nonly" << "only";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("indented heading is still a heading") << "   # H\nbody" << "body";
    // Windows line ends split lines just as \n does.
    QTest::newRow("crlf lines") << "a\r\nb\r\nc" << QString::fromUtf8("a · b");
    // Unlike the title, the snippet has no length limit: 300 characters come back whole.
    QTest::newRow("no length cut") << QString(300, u'x') << QString(300, u'x');
}

void TestZulNote::previewSnippet()
{
    QFETCH(QString, content);
    QTEST(noteWith(QString(), content).previewSnippet(), "expected");
}

void TestZulNote::jsonRoundTrip_data()
{
    QTest::addColumn<ZulNote>("note");
    QTest::newRow("full") << sampleNote();
    // Optional parts left empty: no frame key, an empty tag array and an empty title must still
    // round-trip.
    ZulNote bare = sampleNote();
    bare.stickyFrame.reset();
    bare.tags.clear();
    bare.title.clear();
    QTest::newRow("no frame, no tags, no title") << bare;
    ZulNote unicode = sampleNote();
    // Quotes, a backslash, a tab, a control character and a character outside the BMP test the
    // escaping of both writers.
    unicode.content = QString::fromUtf8("Öğle \"yemeği\"\n\t\\ \u0001 \U0001F600");
    unicode.tint = ZulNoteTint::violet;
    QTest::newRow("quotes, controls, emoji") << unicode;
}

void TestZulNote::jsonRoundTrip()
{
    QFETCH(ZulNote, note);
    // Through text, as the file sees it.
    const QByteArray text = QJsonDocument(note.toJson()).toJson();
    // Writing to text and parsing back tests number and string formatting, not only the in-memory
    // object.
    const ZulResult<ZulNote> back = ZulNote::fromJson(QJsonDocument::fromJson(text).object());
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(back.value(), note);

    // Read straight from the file's text too; a frame is left to fromJson().
    QCOMPARE(ZulNote::fromJsonText(ZulJsonText::format(note.toJson())).has_value(), !note.stickyFrame);
    // The direct reader declines any note with a frame, so a frameless copy is needed to test it
    // on its own.
    ZulNote frameless = note;
    frameless.stickyFrame.reset();
    QByteArray file = ZulJsonText::format(frameless.toJson());
    std::optional<ZulNote> direct = ZulNote::fromJsonText(file);
    QVERIFY(direct);
    QCOMPARE(*direct, frameless);
    // A repeated key keeps its last value, as in the parsed object.
    file.insert(file.indexOf('{') + 1, R"("title": "earlier", "tags": [],)");
    direct = ZulNote::fromJsonText(file);
    QVERIFY(direct);
    // The inserted keys come first, so the original title and tags after them win; the direct
    // reader must agree with parse-then-fromJson on that.
    QCOMPARE(*direct, ZulNote::fromJson(ZulJsonText::parse(file).value()).value());
}

void TestZulNote::writesCanonicalUpperCaseIdAndWholeSeconds()
{
    ZulNote note = sampleNote();
    // 999 ms must be dropped, not rounded up. The +03:00 time must be converted to UTC: 15:00+03
    // becomes 12:00Z.
    note.updatedAt = QDateTime(QDate(2025, 1, 10), QTime(12, 0, 0, 999), Qt::UTC);
    note.createdAt = QDateTime(QDate(2025, 1, 10), QTime(15, 0), QTimeZone(3 * 3600));
    const QJsonObject o = note.toJson();
    QCOMPARE(o.value("id").toString(), kId);
    QCOMPARE(o.value("updatedAt").toString(), QStringLiteral("2025-01-10T12:00:00Z"));
    QCOMPARE(o.value("createdAt").toString(), QStringLiteral("2025-01-10T12:00:00Z"));
    // The sample has a frame, so all 11 keys are written: id, title, content, tint, the three
    // flags, stickyFrame, tags and both dates.
    QCOMPARE(o.keys().size(), 11);
}

void TestZulNote::omitsAbsentOrNonFiniteFrame_data()
{
    QTest::addColumn<std::optional<QRectF>>("frame");
    QTest::addColumn<bool>("written");
    // A frame is written only when all four numbers are finite. A NaN or infinite value drops the
    // key, and the note still reads back, with no frame.
    QTest::newRow("absent") << std::optional<QRectF>() << false;
    QTest::newRow("finite") << std::optional<QRectF>(QRectF(1, 2, 3, 4)) << true;
    QTest::newRow("nan width") << std::optional<QRectF>(QRectF(1, 2, std::numeric_limits<double>::quiet_NaN(), 4)) << false;
    QTest::newRow("infinite x") << std::optional<QRectF>(QRectF(std::numeric_limits<double>::infinity(), 2, 3, 4)) << false;
}

void TestZulNote::omitsAbsentOrNonFiniteFrame()
{
    QFETCH(std::optional<QRectF>, frame);
    QFETCH(bool, written);
    ZulNote note = sampleNote();
    note.stickyFrame = frame;
    const QJsonObject o = note.toJson();
    QCOMPARE(o.contains("stickyFrame"), written);
    // Whatever was written must read back.
    const ZulResult<ZulNote> back = ZulNote::fromJson(o);
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(back.value().stickyFrame.has_value(), written);
    // The frame is written as [[x, y], [width, height]]: QRectF(1, 2, 3, 4) gives [[1, 2], [3,
    // 4]].
    if (written)
        QCOMPARE(o.value("stickyFrame").toArray(), QJsonArray({QJsonArray{1, 2}, QJsonArray{3, 4}}));
}

void TestZulNote::readsLenientParts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("hasFrame");
    // A null frame and a missing frame both mean no frame. The case of the id is ignored, unknown
    // keys are skipped, and whole numbers are accepted as frame coordinates.
    QTest::newRow("null frame means none") << "stickyFrame" << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("missing frame means none") << "stickyFrame" << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("lower-case id") << "id" << QJsonValue(kId.toLower()) << true;
    QTest::newRow("unknown key ignored") << "colour" << QJsonValue("red") << true;
    QTest::newRow("integer frame numbers") << "stickyFrame" << QJsonValue(QJsonArray{QJsonArray{1, 2}, QJsonArray{3, 4}}) << true;
}

void TestZulNote::readsLenientParts()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(bool, hasFrame);
    QJsonObject o = sampleObject();
    // An Undefined value in the table marks a key to remove rather than to set.
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    const ZulResult<ZulNote> note = ZulNote::fromJson(o);
    QVERIFY2(note, qPrintable(note.error()));
    QCOMPARE(note.value().stickyFrame.has_value(), hasFrame);
    QCOMPARE(note.value().id, QUuid::fromString(kId));

    // Straight from the text: the same note, unless a frame is to be read.
    if (key != "stickyFrame")
        o.remove("stickyFrame");
    const std::optional<ZulNote> direct = ZulNote::fromJsonText(ZulJsonText::format(o));
    QCOMPARE(direct.has_value(), !hasFrame || key != "stickyFrame");
    if (direct)
        QCOMPARE(*direct, ZulNote::fromJson(o).value());
}

void TestZulNote::rejectsMalformedNote_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");  // Undefined: the key is removed
    QTest::addColumn<QString>("reason");    // a word the error must name

    const QJsonValue missing(QJsonValue::Undefined);
    // Every key but stickyFrame is required, and the error must name the missing key.
    for (const char *key : {"id", "title", "content", "tint", "isPinned", "isEphemeral",
                            "isFloatingSticky", "tags", "createdAt", "updatedAt"})
        QTest::newRow(qPrintable(QStringLiteral("missing %1").arg(key))) << key << missing << key;
    QTest::newRow("null title") << "title" << QJsonValue(QJsonValue::Null) << "title";
    QTest::newRow("numeric content") << "content" << QJsonValue(5) << "content";
    QTest::newRow("string boolean") << "isPinned" << QJsonValue("true") << "isPinned";
    QTest::newRow("number boolean") << "isEphemeral" << QJsonValue(1) << "isEphemeral";
    // The error for an unknown tint names the raw value itself.
    QTest::newRow("unknown tint") << "tint" << QJsonValue("pink") << "pink";
    QTest::newRow("tint in capitals") << "tint" << QJsonValue("AMBER") << "tint";
    QTest::newRow("tags not array") << "tags" << QJsonValue("home") << "tags";
    QTest::newRow("tag not string") << "tags" << QJsonValue(QJsonArray{"a", 3}) << "tags";
    // Only the plain 36-character dashed hex form is accepted. Braces, missing dashes, a non-hex
    // digit or a short string are refused with an error that mentions UUID.
    QTest::newRow("uuid in braces") << "id" << QJsonValue("{" + kId + "}") << "UUID";
    QTest::newRow("uuid without dashes") << "id" << QJsonValue(QString(kId).remove(u'-')) << "UUID";
    QTest::newRow("uuid with non-hex") << "id" << QJsonValue(QString(kId).replace(0, 1, "G")) << "UUID";
    QTest::newRow("uuid too short") << "id" << QJsonValue(kId.left(35)) << "UUID";
    // A frame must be exactly two pairs of two numbers: a flat array, a short pair, a third pair,
    // a string number and an object are all refused.
    QTest::newRow("frame flat") << "stickyFrame" << QJsonValue(QJsonArray{1, 2, 3, 4}) << "stickyFrame";
    QTest::newRow("frame short pair") << "stickyFrame" << QJsonValue(QJsonArray{QJsonArray{1, 2}, QJsonArray{3}}) << "stickyFrame";
    QTest::newRow("frame three pairs") << "stickyFrame" << QJsonValue(QJsonArray{QJsonArray{1, 2}, QJsonArray{3, 4}, QJsonArray{5, 6}}) << "stickyFrame";
    QTest::newRow("frame text number") << "stickyFrame" << QJsonValue(QJsonArray{QJsonArray{"1", 2}, QJsonArray{3, 4}}) << "stickyFrame";
    QTest::newRow("frame as object") << "stickyFrame" << QJsonValue(QJsonObject{{"x", 1}}) << "stickyFrame";
    // Dates must be whole-second strings; a fraction or a bare number is refused.
    QTest::newRow("fractional seconds") << "createdAt" << QJsonValue("2025-01-10T12:00:00.5Z") << "createdAt";
    QTest::newRow("date as number") << "updatedAt" << QJsonValue(757512000) << "updatedAt";
}

void TestZulNote::rejectsMalformedNote()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reason);
    QJsonObject o = sampleObject();
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    const ZulResult<ZulNote> note = ZulNote::fromJson(o);
    QVERIFY(!note);
    QVERIFY2(note.error().contains(reason), qPrintable(note.error()));
    // Never read straight from the text, frame or none: fromJson() must say why.
    if (key != "stickyFrame")
        o.remove("stickyFrame");
    // Removing the frame first means the direct reader cannot decline merely because a frame is
    // present.
    QVERIFY(!ZulNote::fromJsonText(ZulJsonText::format(o)));
}

void TestZulNote::isoDateForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: must be refused
    // Only YYYY-MM-DDTHH:MM:SSZ is accepted, with ASCII digits, a capital T and Z, and a real date
    // from year 1 on. Every accepted text must format back to itself.
    const QDateTime refused;
    QTest::newRow("plain") << "2025-01-10T12:00:00Z" << QDateTime(QDate(2025, 1, 10), QTime(12, 0), Qt::UTC);
    QTest::newRow("leap day") << "2024-02-29T23:59:59Z" << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
    QTest::newRow("first year") << "0001-01-01T00:00:00Z" << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("fraction") << "2025-01-10T12:00:00.000Z" << refused;
    QTest::newRow("offset") << "2025-01-10T12:00:00+00:00" << refused;
    QTest::newRow("no zone") << "2025-01-10T12:00:00" << refused;
    QTest::newRow("lower-case z") << "2025-01-10T12:00:00z" << refused;
    QTest::newRow("space for T") << "2025-01-10 12:00:00Z" << refused;
    QTest::newRow("date only") << "2025-01-10" << refused;
    // Out-of-range fields are refused rather than rolled over: 30 February, hour 24 and second 60
    // do not become the next day or minute.
    QTest::newRow("thirtieth of February") << "2025-02-30T12:00:00Z" << refused;
    QTest::newRow("hour 24") << "2025-01-10T24:00:00Z" << refused;
    QTest::newRow("leap second") << "2016-12-31T23:59:60Z" << refused;
    QTest::newRow("year zero") << "0000-01-01T00:00:00Z" << refused;
    // Each field must be digits only, so a sign or a non-ASCII digit is refused even where a
    // number parser would take it.
    QTest::newRow("sign in field") << "2025-+1-10T12:00:00Z" << refused;
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("2025-01-1\u0660T12:00:00Z") << refused;
    QTest::newRow("empty") << "" << refused;
}

void TestZulNote::isoDateForms()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> parsed = ZulIsoDate::parse(text);
    // Whether the expected value is valid decides whether parsing must succeed.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed) {
        QCOMPARE(*parsed, expected);
        QCOMPARE(ZulIsoDate::format(*parsed), text);
    }
}

void TestZulNote::equality_data()
{
    QTest::addColumn<ZulNote>("other");
    QTest::addColumn<bool>("equal");
    const ZulNote base = sampleNote();
    QTest::newRow("identical") << base << true;
    ZulNote sameInstant = base;
    // Equality compares instants, not offsets: the same moment shown at +01:00 is equal.
    sameInstant.updatedAt = base.updatedAt.toOffsetFromUtc(3600);
    QTest::newRow("same instant, other offset") << sameInstant << true;
    ZulNote later = base;
    later.updatedAt = base.updatedAt.addSecs(1);
    QTest::newRow("only updatedAt differs") << later << false;
    ZulNote noFrame = base;
    noFrame.stickyFrame.reset();
    QTest::newRow("frame absent on one side") << noFrame << false;
    ZulNote nudged = base;
    // Frame numbers compare exactly, with no tolerance.
    nudged.stickyFrame = QRectF(10.5 + 1e-9, -20, 340, 360);
    QTest::newRow("frame differs by a hair") << nudged << false;
    ZulNote reordered = base;
    // Tags compare as an ordered list, so the same tags in another order are unequal.
    reordered.tags = {QStringLiteral("weekly"), QStringLiteral("home")};
    QTest::newRow("tags reordered") << reordered << false;
    ZulNote tinted = base;
    tinted.tint = ZulNoteTint::coral;
    QTest::newRow("tint differs") << tinted << false;
}

void TestZulNote::equality()
{
    QFETCH(ZulNote, other);
    QTEST(sampleNote() == other, "equal");
}

QTEST_APPLESS_MAIN(TestZulNote)
#include "tst_zulnote.moc"

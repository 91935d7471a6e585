/*
 * Turns notes into JSON and back, and derives the title and preview text shown for a note.
 * fromJson reads each key through a NoteReader that keeps only the first problem and then fails
 * the whole note with that message. fromJsonText reads the same keys from raw text with
 * ZulJsonText::readFlatObject and returns nothing for input it does not accept, including any
 * sticky frame that is not null. toJson hands an Inserter to visitJsonFields. displayTitle,
 * previewSnippet and hasPreviewSnippet all scan content through forEachTrimmedLine.
 */
#include "Models/ZulNote.h"

#include "Models/ZulIsoDate.h"
#include "Services/ZulJsonText.h"
#include "VeskKit/Localization/VeskCharacters.h"

#include <QJsonArray>

#include <array>
#include <cmath>

namespace {

const QString kUntitled = QStringLiteral("Untitled");
// The length limit passed to VeskCharacters::prefix when a title is taken from the content.
constexpr int kDisplayTitleLimit = 48;

// Each of these ends a line by itself, so "\r\n" leaves an empty line between.
bool isLineBreak(QChar c)
{
    // Line feed, vertical tab, form feed, carriage return, next line, line separator and paragraph
    // separator.
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Calls `visit` with every line of `content`, trimmed, until it returns false.
template <typename Visit>
void forEachTrimmedLine(const QString &content, Visit visit)
{
    const qsizetype size = content.size();
    qsizetype start = 0;
    // Running to i == size visits a last line that has no break after it. Empty content yields one
    // empty line, and "a\r\nb" yields "a", "" and "b".
    for (qsizetype i = 0; i <= size; ++i) {
        if (i == size || isLineBreak(content.at(i))) {
            const QStringView line = QStringView(content).mid(start, i - start).trimmed();
            if (!visit(line))
                return;
            // Skips the single break character. A following break then starts the next line, empty
            // or not.
            start = i + 1;
        }
    }
}

bool isCanonicalUuidText(const QString &text)
{
    // Only the hyphenated 8-4-4-4-12 form is accepted, in either letter case. Braces or a missing
    // hyphen fail.
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

QJsonArray pair(double a, double b)
{
    return QJsonArray{a, b};
}

// Small helpers that read one key of a note object and say why they could not.
class NoteReader {
public:
    explicit NoteReader(const QJsonObject &object) : m_object(object) {}

    QString error;

    QJsonValue required(const QString &key)
    {
        const QJsonValue v = m_object.value(key);
        // Only an absent key counts as missing; a JSON null is returned and then rejected by the
        // type checks.
        if (v.isUndefined())
            fail(QStringLiteral("missing key \"%1\"").arg(key));
        return v;
    }

    std::optional<QString> string(const QString &key)
    {
        const QJsonValue v = required(key);
        // Once any key has failed, every later read returns nothing without looking at its own
        // key.
        if (!error.isEmpty())
            return std::nullopt;
        if (!v.isString()) {
            fail(QStringLiteral("key \"%1\" is not a string").arg(key));
            return std::nullopt;
        }
        return v.toString();
    }

    std::optional<bool> boolean(const QString &key)
    {
        const QJsonValue v = required(key);
        if (!error.isEmpty())
            return std::nullopt;
        if (!v.isBool()) {
            fail(QStringLiteral("key \"%1\" is not a boolean").arg(key));
            return std::nullopt;
        }
        return v.toBool();
    }

    std::optional<QDateTime> date(const QString &key)
    {
        const std::optional<QString> text = string(key);
        if (!text)
            return std::nullopt;
        std::optional<QDateTime> parsed = ZulIsoDate::parse(*text);
        if (!parsed)
            fail(QStringLiteral("key \"%1\" is not a date of the form YYYY-MM-DDTHH:MM:SSZ: \"%2\"")
                     .arg(key, *text));
        return parsed;
    }

    void fail(const QString &why)
    {
        // The first failure wins, and later calls cannot overwrite it.
        if (error.isEmpty())
            error = why;
    }

    const QJsonObject &object() const { return m_object; }

private:
    QJsonObject m_object;
};

std::optional<QPointF> readNumberPair(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    // Both elements must be JSON numbers; strings holding digits fail.
    if (array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble())
        return std::nullopt;
    return QPointF(array.at(0).toDouble(), array.at(1).toDouble());
}

} // namespace

ZulNote::ZulNote(const QUuid &id, const QString &title, const QString &content, ZulNoteTint tint,
                 bool isPinned, bool isEphemeral, bool isFloatingSticky,
                 const std::optional<QRectF> &stickyFrame, const QStringList &tags,
                 const QDateTime &createdAt, const QDateTime &updatedAt)
    : id(id), title(title), content(content), tint(tint), isPinned(isPinned),
      isEphemeral(isEphemeral), isFloatingSticky(isFloatingSticky), stickyFrame(stickyFrame),
      tags(tags), createdAt(createdAt), updatedAt(updatedAt)
{
}

QString ZulNote::displayTitle() const
{
    // A non-blank title is used as is; only a blank one falls back to the content.
    const QString trimmedTitle = title.trimmed();
    if (!trimmedTitle.isEmpty())
        return trimmedTitle;

    std::optional<QStringView> firstLine;
    forEachTrimmedLine(content, [&](QStringView line) {
        if (line.isEmpty())
            return true;
        firstLine = line;
        return false;
    });
    if (!firstLine)
        return kUntitled;

    // Heading marks, list dashes and the spaces between them are decoration;
    // a tab is not, so it stays.
    QStringView rest = *firstLine;
    qsizetype skip = 0;
    while (skip < rest.size()) {
        // Only the leading run is skipped: "## - Groceries" gives "Groceries", and "#\tTodo" gives
        // "\tTodo".
        const char16_t c = rest.at(skip).unicode();
        if (c != u'#' && c != u' ' && c != u'-')
            break;
        ++skip;
    }
    rest = rest.mid(skip);
    // Only the first non-empty line is considered. A line such as "---" gives "Untitled" even when
    // later lines hold text.
    if (rest.isEmpty())
        return kUntitled;
    return VeskCharacters::prefix(rest, kDisplayTitleLimit).toString();
}

QString ZulNote::previewSnippet() const
{
    QStringView kept[2];
    int count = 0;
    forEachTrimmedLine(content, [&](QStringView line) {
        // Headings and blank lines are passed over. For "# Shop", "milk", "", "eggs", "bread" the
        // snippet is "milk · eggs".
        if (line.isEmpty() || line.startsWith(u'#'))
            return true;
        kept[count++] = line;
        return count < 2;
    });
    if (count == 0)
        return {};
    if (count == 1)
        return kept[0].toString();
    return kept[0].toString() + QStringLiteral(" \u00B7 ") + kept[1].toString();
}

bool ZulNote::hasPreviewSnippet() const
{
    bool found = false;
    forEachTrimmedLine(content, [&](QStringView line) {
        // Uses the same test as previewSnippet and stops at the first line that passes, so it is
        // true exactly when previewSnippet returns non-empty text.
        found = !line.isEmpty() && !line.startsWith(u'#');
        return !found;
    });
    return found;
}

QString ZulNote::idText() const
{
    // Hyphenated, without braces, in upper case.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QJsonValue> ZulNote::stickyFrameJson() const
{
    if (!stickyFrame)
        return std::nullopt;
    const QRectF &f = *stickyFrame;
    // A frame with any NaN or infinite coordinate gives no value, just as no frame does. Otherwise
    // the output is [[x, y], [width, height]].
    if (!std::isfinite(f.x()) || !std::isfinite(f.y()) || !std::isfinite(f.width()) || !std::isfinite(f.height()))
        return std::nullopt;
    return QJsonArray{pair(f.x(), f.y()), pair(f.width(), f.height())};
}

QString ZulNote::createdAtText() const
{
    return ZulIsoDate::format(createdAt);
}

QString ZulNote::updatedAtText() const
{
    return ZulIsoDate::format(updatedAt);
}

QJsonObject ZulNote::toJson() const
{
    // Gives visitJsonFields one insert call for each kind of field: text, flag, list of texts and
    // ready-made JSON value.
    struct Inserter {
        QJsonObject object;
        void text(QLatin1StringView key, const QString &value) { object.insert(key, value); }
        void flag(QLatin1StringView key, bool value) { object.insert(key, value); }
        void texts(QLatin1StringView key, const QStringList &values)
        {
            object.insert(key, QJsonArray::fromStringList(values));
        }
        void value(QLatin1StringView key, const QJsonValue &value) { object.insert(key, value); }
    } inserter;
    visitJsonFields(inserter);
    return inserter.object;
}

ZulResult<ZulNote> ZulNote::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return ZulResult<ZulNote>::failure(QStringLiteral("a note is not a JSON object"));
    NoteReader reader(value.toObject());
    ZulNote note;

    // Keys are read in a fixed order. After the first failure the rest read as absent, and the
    // single message is returned at the end.
    if (const std::optional<QString> idText = reader.string(QStringLiteral("id"))) {
        if (isCanonicalUuidText(*idText))
            note.id = QUuid::fromString(*idText);
        else
            reader.fail(QStringLiteral("key \"id\" is not a UUID: \"%1\"").arg(*idText));
    }
    if (const auto v = reader.string(QStringLiteral("title")))
        note.title = *v;
    if (const auto v = reader.string(QStringLiteral("content")))
        note.content = *v;
    if (const auto v = reader.string(QStringLiteral("tint"))) {
        if (const std::optional<ZulNoteTint> tint = ZulNoteTintFromRaw(*v))
            note.tint = *tint;
        else
            reader.fail(QStringLiteral("key \"tint\" has an unknown value \"%1\"").arg(*v));
    }
    if (const auto v = reader.boolean(QStringLiteral("isPinned")))
        note.isPinned = *v;
    if (const auto v = reader.boolean(QStringLiteral("isEphemeral")))
        note.isEphemeral = *v;
    if (const auto v = reader.boolean(QStringLiteral("isFloatingSticky")))
        note.isFloatingSticky = *v;

    // Read directly rather than through required(), so an absent or null frame leaves the note
    // without one and is not an error.
    const QJsonValue frame = reader.object().value(QStringLiteral("stickyFrame"));
    if (!frame.isUndefined() && !frame.isNull()) {
        // toArray on a non-array gives an empty array, so the isArray test is what rejects it.
        const QJsonArray parts = frame.toArray();
        std::optional<QPointF> origin, size;
        if (frame.isArray() && parts.size() == 2) {
            origin = readNumberPair(parts.at(0));
            size = readNumberPair(parts.at(1));
        }
        if (origin && size)
            note.stickyFrame = QRectF(origin->x(), origin->y(), size->x(), size->y());
        else
            reader.fail(QStringLiteral("key \"stickyFrame\" is not [[x, y], [width, height]]"));
    }

    const QJsonValue tags = reader.required(QStringLiteral("tags"));
    // Skipped after an earlier failure, since required() has already recorded nothing new in that
    // case.
    if (reader.error.isEmpty()) {
        if (!tags.isArray()) {
            reader.fail(QStringLiteral("key \"tags\" is not an array"));
        } else {
            const QJsonArray array = tags.toArray();
            note.tags.reserve(array.size());
            for (const QJsonValue &tag : array) {
                if (!tag.isString()) {
                    reader.fail(QStringLiteral("key \"tags\" holds a value that is not a string"));
                    // The first tag that is not a string ends the loop, and the message names no
                    // index.
                    break;
                }
                note.tags.append(tag.toString());
            }
        }
    }
    if (const auto v = reader.date(QStringLiteral("createdAt")))
        note.createdAt = *v;
    if (const auto v = reader.date(QStringLiteral("updatedAt")))
        note.updatedAt = *v;

    // Any failure discards the partly filled note.
    if (!reader.error.isEmpty())
        return ZulResult<ZulNote>::failure(reader.error);
    return ZulResult<ZulNote>::success(std::move(note));
}

std::optional<ZulNote> ZulNote::fromJsonText(QByteArrayView text)
{
    // The keys fromJson() reads; any other is left aside, as it does.
    enum Key { id, title, content, tint, isPinned, isEphemeral, isFloatingSticky, stickyFrame, tags, createdAt,
               updatedAt, keyCount };
    // In the same order as Key, so names[k] is the JSON name of member k.
    static constexpr std::array<QByteArrayView, keyCount> names{
        "id", "title", "content", "tint", "isPinned", "isEphemeral", "isFloatingSticky", "stickyFrame", "tags",
        "createdAt", "updatedAt"};
    using Kind = ZulJsonText::FlatValue::Kind;
    std::array<std::optional<ZulJsonText::FlatValue>, keyCount> members;
    // Returning true keeps the reader going. Keys not in the list are dropped.
    const bool read = ZulJsonText::readFlatObject(text, [&](QByteArrayView key, ZulJsonText::FlatValue &value) {
        for (int k = 0; k < keyCount; ++k) {
            // A repeated key keeps its last value, as in the parsed object.
            if (key == names[k]) {
                members[k] = std::move(value);
                break;
            }
        }
        return true;
    });
    // A false return from the reader gives no note.
    if (!read)
        return std::nullopt;
    // Returns a pointer into members so that texts can be moved out rather than copied. A wrong
    // kind counts as absent.
    const auto string = [&members](Key key) -> QString * {
        return members[key] && members[key]->kind == Kind::string ? &members[key]->text : nullptr;
    };
    const auto flag = [&members](Key key, bool &out) {
        if (!members[key] || members[key]->kind != Kind::boolean)
            return false;
        out = members[key]->flag;
        return true;
    };
    // A frame's numbers are fromJson()'s to read.
    if (members[stickyFrame] && members[stickyFrame]->kind != Kind::null)
        return std::nullopt;

    ZulNote note;
    QString *const idText = string(id);
    // Every check below ends in nullopt with no message. The id must pass the same canonical-form
    // test as in fromJson.
    if (!idText || !isCanonicalUuidText(*idText))
        return std::nullopt;
    note.id = QUuid::fromString(*idText);
    QString *const titleText = string(title);
    QString *const contentText = string(content);
    QString *const tintText = string(tint);
    if (!titleText || !contentText || !tintText)
        return std::nullopt;
    const std::optional<ZulNoteTint> tintValue = ZulNoteTintFromRaw(*tintText);
    if (!tintValue)
        return std::nullopt;
    note.title = std::move(*titleText);
    note.content = std::move(*contentText);
    note.tint = *tintValue;
    if (!flag(isPinned, note.isPinned) || !flag(isEphemeral, note.isEphemeral)
        || !flag(isFloatingSticky, note.isFloatingSticky))
        return std::nullopt;
    // Tags must arrive as Kind::strings; any other kind, or no tags, gives no note.
    if (!members[tags] || members[tags]->kind != Kind::strings)
        return std::nullopt;
    note.tags = std::move(members[tags]->texts);
    const QString *const createdText = string(createdAt);
    const QString *const updatedText = string(updatedAt);
    if (!createdText || !updatedText)
        return std::nullopt;
    std::optional<QDateTime> created = ZulIsoDate::parse(*createdText);
    std::optional<QDateTime> updated = ZulIsoDate::parse(*updatedText);
    // Both dates must parse; there is no partial result.
    if (!created || !updated)
        return std::nullopt;
    note.createdAt = std::move(*created);
    note.updatedAt = std::move(*updated);
    return note;
}

bool ZulNote::operator==(const ZulNote &other) const
{
    // The four coordinates are compared with plain double ==, so a frame holding NaN is not equal
    // even to itself.
    const auto sameFrame = [](const std::optional<QRectF> &a, const std::optional<QRectF> &b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a
            || (a->x() == b->x() && a->y() == b->y() && a->width() == b->width()
                && a->height() == b->height());
    };
    // Every field takes part, the dates included, so two notes differing only in updatedAt compare
    // unequal.
    return id == other.id && title == other.title && content == other.content
        && tint == other.tint && isPinned == other.isPinned && isEphemeral == other.isEphemeral
        && isFloatingSticky == other.isFloatingSticky && sameFrame(stickyFrame, other.stickyFrame)
        && tags == other.tags && createdAt == other.createdAt && updatedAt == other.updatedAt;
}

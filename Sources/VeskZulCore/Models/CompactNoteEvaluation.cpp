/*
 * Builds and reads a packed form of one note's evaluation. fromSummary joins every raw line into
 * m_text and then appends one record per line; each record holds offsets into m_text for its raw
 * line and into m_strings for its result, unit and label texts. append writes a record's texts at
 * the end of m_strings in the order result, unit, label, and appendRecords depends on that order
 * to copy a run of records' texts as one stretch. The three lookups binary-search with
 * std::partition_point, so records must be appended in rising line and offset order.
 */
#include "Models/CompactNoteEvaluation.h"

#include <algorithm>
#include <cstring>

namespace {

// The counts both forms of an evaluation carry.
template <typename From, typename To>
void copyCounts(const From &from, To &to)
{
    to.totalNumericSum = from.totalNumericSum;
    to.numericCount = from.numericCount;
    to.completedTasks = from.completedTasks;
    to.totalTasks = from.totalTasks;
    to.wordCount = from.wordCount;
    to.charCount = from.charCount;
}

} // namespace

CompactNoteEvaluation CompactNoteEvaluation::fromSummary(const NoteEvaluationSummary &summary)
{
    CompactNoteEvaluation compact;
    copyCounts(summary, compact);
    // The first pass only sums lengths, so m_text is allocated once before any line is added.
    qsizetype length = 0;
    for (const EvaluatedLine &line : summary.lines)
        length += line.rawLine.size();
    compact.m_text.reserve(length);
    for (const EvaluatedLine &line : summary.lines)
        compact.m_text += line.rawLine;
    // With no `like`, reserve makes room for the records only; the string store grows as append
    // fills it.
    compact.reserve(summary.lines.size());
    qsizetype at = 0;
    // Views are taken only after m_text is complete, because appending to it could reallocate and
    // leave earlier views dangling. For lines "a" and "bc", m_text is "abc" and the views are (0,
    // 1) and (1, 2).
    for (const EvaluatedLine &line : summary.lines) {
        const QStringView raw = QStringView(compact.m_text).mid(at, line.rawLine.size());
        at += line.rawLine.size();
        // Presence goes as a separate flag, so an empty unit or label stays distinct from none.
        compact.append(line.lineIndex, raw, line.numericValue, line.unitOrCurrency.value_or(QString()),
                       line.unitOrCurrency.has_value(), line.formattedResult, line.kind, line.label.value_or(QString()),
                       line.label.has_value(), line.isChecked);
    }
    return compact;
}

quint32 CompactNoteEvaluation::store(QStringView text)
{
    // Returns where the text begins: with 5 characters stored, store("kg") returns 5 and the store
    // becomes 7 long.
    const quint32 start = quint32(m_strings.size());
    m_strings.append(text);
    return start;
}

void CompactNoteEvaluation::append(qint64 lineIndex, QStringView raw, std::optional<double> value,
                                   QStringView unitOrCurrency, bool hasUnit, QStringView formattedResult,
                                   EvaluatedLineKind kind, QStringView label, bool hasLabel,
                                   std::optional<bool> isChecked)
{
    Line line;
    line.lineIndex = quint32(lineIndex);
    // The offset is a pointer difference, so `raw` has to point into m_text as set by setText or
    // fromSummary.
    line.rawStart = quint32(raw.data() - m_text.constData());
    line.rawLength = quint32(raw.size());
    line.resultLength = quint32(formattedResult.size());
    // The result is stored before the unit and label, which keeps each record's texts at or after
    // its own resultStart.
    line.resultStart = store(formattedResult);
    line.kind = kind;
    // Without a value the field stays 0 and only the flag says it is absent.
    if (value) {
        line.flags |= hasValue;
        line.value = *value;
    }
    if (hasUnit) {
        line.flags |= hasUnitFlag;
        // A run of lines in one currency or unit stores it once.
        if (!m_lines.isEmpty() && (m_lines.constLast().flags & hasUnitFlag)
            && view(m_lines.constLast().unitStart, m_lines.constLast().unitLength) == unitOrCurrency) {
            // Only the immediately preceding record is compared, so a unit that returns after a
            // line without one is stored again.
            line.unitStart = m_lines.constLast().unitStart;
        } else {
            line.unitStart = store(unitOrCurrency);
        }
        line.unitLength = quint32(unitOrCurrency.size());
    }
    if (hasLabel) {
        line.flags |= hasLabelFlag;
        line.labelLength = quint32(label.size());
        line.labelStart = store(label);
    }
    if (isChecked) {
        line.flags |= hasChecked;
        if (*isChecked)
            line.flags |= checked;
    }
    // The column widths are kept up to date as each record arrives.
    noteLength(line);
    m_lines.append(line);
}

std::optional<double> CompactNoteEvaluation::valueAt(qsizetype record) const
{
    const Line &line = m_lines[record];
    return (line.flags & hasValue) ? std::optional<double>(line.value) : std::nullopt;
}

std::optional<bool> CompactNoteEvaluation::isCheckedAt(qsizetype record) const
{
    const Line &line = m_lines[record];
    // Three states: absent, unchecked, checked.
    return (line.flags & hasChecked) ? std::optional<bool>((line.flags & checked) != 0) : std::nullopt;
}

std::optional<QStringView> CompactNoteEvaluation::unitAt(qsizetype record) const
{
    const Line &line = m_lines[record];
    return (line.flags & hasUnitFlag) ? std::optional(view(line.unitStart, line.unitLength)) : std::nullopt;
}

std::optional<QStringView> CompactNoteEvaluation::labelAt(qsizetype record) const
{
    const Line &line = m_lines[record];
    return (line.flags & hasLabelFlag) ? std::optional(view(line.labelStart, line.labelLength)) : std::nullopt;
}

bool CompactNoteEvaluation::sameResult(qsizetype record, const CompactNoteEvaluation &other,
                                       qsizetype otherRecord) const
{
    const Line &a = m_lines[record];
    const Line &b = other.m_lines[otherRecord];
    // lineIndex and the raw offsets are not compared, so moved lines still match. memcmp makes NaN
    // equal NaN but 0.0 differ from -0.0. Units and labels are compared as text, since the two
    // stores place them at different offsets.
    return a.kind == b.kind && a.flags == b.flags && std::memcmp(&a.value, &b.value, sizeof a.value) == 0
        && view(a.resultStart, a.resultLength) == other.view(b.resultStart, b.resultLength)
        && unitAt(record) == other.unitAt(otherRecord) && labelAt(record) == other.labelAt(otherRecord);
}

void CompactNoteEvaluation::appendRecords(const CompactNoteEvaluation &from, qsizetype firstRecord,
                                          qsizetype endRecord, qint64 lines, qsizetype characters)
{
    // An empty range copies nothing and stores no unit.
    if (firstRecord >= endRecord)
        return;
    // Each record's texts lie before the next record's result, so the
    // records' texts are one stretch of the store.
    const qsizetype firstString = from.m_lines[firstRecord].resultStart;
    // The stretch ends where the next record's result begins, or at the end of the store after the
    // last record.
    const qsizetype endString =
        endRecord < from.m_lines.size() ? qsizetype(from.m_lines[endRecord].resultStart) : from.m_strings.size();
    // A run of lines in one unit stores it once, with the run's first line:
    // a run that began before the copied records has its unit outside the
    // stretch, and it is stored again, once, ahead of it.
    quint32 unitBefore = 0;
    const Line &first = from.m_lines[firstRecord];
    // Only the first record can point before the stretch. Later records that do so share its unit
    // through the chain of reuse.
    if ((first.flags & hasUnitFlag) && first.unitStart < firstString)
        unitBefore = store(from.view(first.unitStart, first.unitLength));
    // If firstString is 100 and this store holds 40 characters, the shift is -60, and a
    // resultStart of 120 becomes 60.
    const qint64 stringShift = qint64(m_strings.size()) - qint64(firstString);
    m_strings.append(QStringView(from.m_strings).mid(firstString, endString - firstString));
    // Grown by doubling: a long note's records come over in many runs, and
    // room for each run alone would move them all every time.
    const qsizetype needed = m_lines.size() + endRecord - firstRecord;
    if (needed > m_lines.capacity())
        m_lines.reserve(std::max(needed, 2 * m_lines.capacity()));
    for (qsizetype record = firstRecord; record < endRecord; ++record) {
        Line line = from.m_lines[record];
        // `lines` and `characters` may be negative when the records move up in the text.
        line.lineIndex = quint32(qint64(line.lineIndex) + lines);
        line.rawStart = quint32(qint64(line.rawStart) + characters);
        line.resultStart = quint32(qint64(line.resultStart) + stringShift);
        if ((line.flags & hasUnitFlag) && line.unitStart < firstString)
            line.unitStart = unitBefore;
        else if (line.flags & hasUnitFlag)
            line.unitStart = quint32(qint64(line.unitStart) + stringShift);
        if (line.flags & hasLabelFlag)
            line.labelStart = quint32(qint64(line.labelStart) + stringShift);
        // Copied records widen this evaluation's columns just as appended ones do.
        noteLength(line);
        m_lines.append(line);
    }
}

EvaluatedLine CompactNoteEvaluation::line(qsizetype record) const
{
    const Line &line = m_lines[record];
    EvaluatedLine out;
    out.lineIndex = line.lineIndex;
    out.rawLine = rawView(line).toString();
    if (line.flags & hasValue)
        out.numericValue = line.value;
    if (line.flags & hasUnitFlag)
        out.unitOrCurrency = view(line.unitStart, line.unitLength).toString();
    out.formattedResult = view(line.resultStart, line.resultLength).toString();
    out.kind = line.kind;
    if (line.flags & hasLabelFlag)
        out.label = view(line.labelStart, line.labelLength).toString();
    if (line.flags & hasChecked)
        out.isChecked = (line.flags & checked) != 0;
    return out;
}

qsizetype CompactNoteEvaluation::lowerBound(qint64 lineIndex) const
{
    // The search needs lineIndex to rise across records. With indices 0, 2 and 5, lowerBound(3)
    // returns record 2.
    const auto it = std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                         [lineIndex](const Line &line) { return qint64(line.lineIndex) < lineIndex; });
    return it - m_lines.cbegin();
}

qsizetype CompactNoteEvaluation::firstRecordStartingAt(qsizetype offset) const
{
    const auto it = std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                         [offset](const Line &line) { return qsizetype(line.rawStart) < offset; });
    return it - m_lines.cbegin();
}

qsizetype CompactNoteEvaluation::firstRecordEndingAt(qsizetype offset) const
{
    const auto it = std::partition_point(m_lines.cbegin(), m_lines.cend(), [offset](const Line &line) {
        // A record at 10 with length 4 ends at 14. For offset 14 the test 14 < 14 fails, so that
        // record is the one returned.
        return qsizetype(line.rawStart) + qsizetype(line.rawLength) < offset;
    });
    return it - m_lines.cbegin();
}

NoteEvaluationSummary CompactNoteEvaluation::totals() const
{
    NoteEvaluationSummary summary;
    // copyCounts works in either direction because both types carry the same six count fields.
    copyCounts(*this, summary);
    return summary;
}

NoteEvaluationSummary CompactNoteEvaluation::summary() const
{
    NoteEvaluationSummary summary = totals();
    // Every record is rebuilt with copies of its texts.
    summary.lines.reserve(m_lines.size());
    for (qsizetype record = 0; record < m_lines.size(); ++record)
        summary.lines.append(line(record));
    return summary;
}

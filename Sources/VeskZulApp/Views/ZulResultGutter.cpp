/*
 * Draws a column beside an editor with one chip per evaluated line: a result badge, an aggregate
 * badge with a sum symbol and a glow, or a task toggle. Rows are never stored. Painting, hit
 * testing, tooltips and clicks each rebuild them through visibleRows from the evaluation and the
 * line tops, line height and scroll offset in EditorLayoutMetrics. setEvaluation compares the rows
 * before and after so it repaints only chips that changed, then recomputes the width every result
 * needs. The keyboard position is kept as a line index and mapped back to a record on each use,
 * and clicks, keys and reader presses all end in activate.
 */
#include "Views/ZulResultGutter.h"

#include "Views/EditorLayoutMetrics.h"
#include "Views/EvaluatedLineKindBadgeColor.h"
#include "Views/EvaluatedLineSpokenText.h"

#include "VeskKit/Design/VeskColorOpacity.h"
#include "VeskKit/Design/VeskContinuousShape.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskSymbol.h"
#include "VeskKit/Localization/VeskText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Padding around the label inside a chip, on each side. Layout and painting both use it, so the
// label rect painted inside the chip matches the one measured.
constexpr qreal chipHorizontalPadding = 8;
constexpr qreal chipVerticalPadding = 2;
constexpr qreal labelSpacing = 4;
// Keeps a long result clear of the rule on the column's left.
constexpr qreal leadingMargin = 6;

// Point size of the task symbol; VeskSymbol::boxSide turns it into the side of the square the
// symbol is drawn in.
qreal taskSymbolSize(bool compact)
{
    return compact ? 12 : 13;
}

// Point size of the result fonts. resultFont uses it, so layout and widthForEveryResult measure
// with the same font.
qreal resultSize(bool compact)
{
    return compact ? 11.5 : 12.5;
}

constexpr qreal sumSymbolSize = 9.5;
// Width of the outermost glow ring. The glow pixmap, the paint culling and changedArea all use it
// as a margin around aggregate chips.
constexpr qreal glowRadius = 5;

// The soft glow around an aggregate chip: five widening rings of falling
// opacity. Drawn once per chip size and colour, since a scroll step repaints
// every visible row.
const QPixmap &glow(QSizeF chip, const QColor &colour, qreal radius, qreal ratio)
{
    // The key rounds size and ratio to quarter units, so a 40.3 by 18 chip keys as 161:72, and
    // near-equal sizes share a pixmap. The whole cache is dropped once it passes 64 entries rather
    // than evicting one.
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1:%2:%3:%4")
                            .arg(qRound(chip.width() * 4))
                            .arg(qRound(chip.height() * 4))
                            .arg(colour.rgba())
                            .arg(qRound(ratio * 4));
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 64)
        cache.clear();
    // The pixmap holds the chip plus glowRadius on every side. The extra pixel covers what toSize
    // rounds away at fractional device ratios.
    const QSizeF size = chip + QSizeF(2 * glowRadius, 2 * glowRadius);
    QPixmap pixmap((size * ratio).toSize() + QSize(1, 1));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF body(QPointF(glowRadius, glowRadius), chip);
    // Rings run from step 5 out to step 1 in. Opacity is 0.32 × 0.22 × (6 − step) / 5, so about
    // 0.014 at the edge and 0.070 at the innermost ring, and overlapping rings build up towards
    // the chip. The corner radius grows with the step so the rings stay concentric.
    for (int step = int(glowRadius); step >= 1; --step) {
        painter.setBrush(veskColorFaded(colour, 0.32 * 0.22 * (glowRadius + 1 - step) / glowRadius));
        painter.drawPath(veskContinuousRoundedRect(body.adjusted(-step, -step, step, step), radius + step));
    }
    painter.end();
    return *cache.insert(key, pixmap);
}
constexpr qreal taskTextSize = 10.5;

QFont taskFont()
{
    // The task font is built and cached in Fonts together with the two result fonts.
    return veskSystemFont(taskTextSize, QFont::Medium, VeskFontDesign::monospaced);
}

} // namespace

ZulResultGutter::ZulResultGutter(EditorLayoutMetrics *metrics, QWidget *parent)
    : QWidget(parent)
    , m_metrics(metrics)
{
    // What the column may draw: the empty state, the task and sum badges.
    VeskSymbol::prepare(QStringLiteral("function"), QFont::DemiBold);
    VeskSymbol::prepare(QStringLiteral("checkmark.circle.fill"), QFont::DemiBold);
    VeskSymbol::prepare(QStringLiteral("circle"), QFont::DemiBold);
    VeskSymbol::prepare(QStringLiteral("sum"), QFont::Bold);
    // Without tracking, mouseMoveEvent would only arrive while a button is held, and the cursor
    // could not change over chips.
    setMouseTracking(true);
    // Reached by Tab alone: a click copies or ticks and leaves the keyboard
    // where it was.
    setFocusPolicy(Qt::NoFocus);
    // A list to a reader: taking the keyboard, the column is announced by
    // its name and size, and then the result the keyboard lands on; as a
    // panel it would be read out whole.
    VeskAccessibleControl::setRole(this, QAccessible::List);
    // Set again in setLanguage, since the name depends on m_language.
    setAccessibleName(veskText(QStringLiteral("Results"), QStringLiteral("Sonuçlar"), m_language));
    // Every row's y comes from these three values, so any change moves all rows and the whole
    // column repaints.
    const auto repaint = [this] { update(); };
    connect(metrics, &EditorLayoutMetrics::lineTopYChanged, this, repaint);
    connect(metrics, &EditorLayoutMetrics::lineHeightChanged, this, repaint);
    connect(metrics, &EditorLayoutMetrics::scrollOffsetYChanged, this, repaint);
}

void ZulResultGutter::setSummary(const NoteEvaluationSummary &summary)
{
    // The summary is converted into the compact form the widget keeps.
    setEvaluation(CompactNoteEvaluation::fromSummary(summary));
}

void ZulResultGutter::setEvaluation(const CompactNoteEvaluation &evaluation)
{
    if (m_evaluation.isEmpty() || evaluation.isEmpty()) {
        // The placeholder comes or goes (or stays): the whole column changes.
        const bool same = m_evaluation.isEmpty() && evaluation.isEmpty();
        m_evaluation = evaluation;
        if (!same)
            update();
    } else {
        // Taken with the old evaluation and the current geometry, so any difference between the
        // two lists comes only from the results.
        const QList<Row> before = visibleRows();
        m_evaluation = evaluation;
        // A key typed usually changes a result or two. Repainting only those
        // rows keeps the fills small; a fill as tall as the column costs far
        // more than the rows themselves. Rows move only with the line tops,
        // and those repaint the whole column.
        update(changedArea(before, visibleRows()));
    }
    // A column without results is no stop.
    setFocusPolicy(m_evaluation.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // The reader's parts follow the evaluation, one per record, and their count may have changed.
    VeskAccessibleControl::partsChanged(this);
    // Runs after m_evaluation is replaced, since it measures the new longest results.
    followWidthForEveryResult();
}

qreal ZulResultGutter::widthForEveryResult() const
{
    return m_widthForEveryResult;
}

void ZulResultGutter::followWidthForEveryResult()
{
    // The evaluation keeps its longest results by their characters; the
    // result font gives every character the same width.
    qreal needed = 0;
    // Two passes: plain results in the DemiBold font, and aggregates in the Bold font with a sum
    // symbol in front. Each needs leading margin, both paddings, symbol, text and trailing
    // padding; for seven plain characters of width w that is 6 + 16 + 7w + 8.
    for (const bool aggregate : {false, true}) {
        const qsizetype characters = m_evaluation.longestResult(aggregate);
        if (characters == 0)
            continue;
        const qreal symbolPart = aggregate ? VeskSymbol::boxSide(sumSymbolSize) + labelSpacing : 0;
        const qreal text = QFontMetricsF(resultFont(aggregate)).horizontalAdvance(QString(characters, u'0'));
        needed = std::max(needed, leadingMargin + 2 * chipHorizontalPadding + symbolPart + text + trailingPadding);
    }
    // Rounded up to a whole pixel, so fractional jitter never emits the signal and the column
    // always fits the text.
    needed = std::ceil(needed);
    if (needed == m_widthForEveryResult)
        return;
    m_widthForEveryResult = needed;
    emit widthForEveryResultChanged();
}

QStringList ZulResultGutter::brokenResult(const QString &result, const QFontMetricsF &metrics, qreal available)
{
    // An empty result gives an empty list.
    QStringList lines;
    QStringView rest(result);
    while (!rest.isEmpty()) {
        // The whole remainder fits, so it becomes the last line.
        if (metrics.horizontalAdvance(rest.toString()) <= available) {
            lines.append(rest.toString());
            break;
        }
        // As many characters as fit, at least one, never a pair of a
        // surrogate split.
        qsizetype fits = 1;
        // Grows the prefix one character at a time while the next longer prefix still fits. It
        // starts at one, so a character wider than the column still takes a line of its own and
        // the outer loop always advances.
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1).toString()) <= available)
            ++fits;
        // A low surrogate next means the cut would split a pair, so the cut steps back one
        // character.
        if (fits < rest.size() && rest.at(fits).isLowSurrogate())
            fits = std::max<qsizetype>(1, fits - 1);
        // After a blank or a comma in the second half of the line, so the
        // number and its unit, or groups of digits, stay together.
        qsizetype cut = fits;
        // Scans back from the fit point to just past its half, looking for a blank or comma ending
        // the prefix. For "1,234,567 kg" with fits 10, the character at 9 is a blank, so the cut
        // is at 10: "1,234,567" stays whole and "kg" goes to the next line. With no such break,
        // the cut stays at fits.
        for (qsizetype at = fits; at > fits / 2; --at) {
            if (rest.at(at - 1) == u' ' || rest.at(at - 1) == u',') {
                cut = at;
                break;
            }
        }
        // trimmed drops the blank the cut ended on; the loop below skips leading blanks so the
        // next line does not start with one.
        lines.append(rest.left(cut).trimmed().toString());
        rest = rest.mid(cut);
        while (!rest.isEmpty() && rest.front() == u' ')
            rest = rest.mid(1);
    }
    return lines;
}

QRegion ZulResultGutter::changedArea(const QList<Row> &before, const QList<Row> &after) const
{
    // Rows count as unchanged only if the line record, the chip geometry and the drawn text all
    // match.
    const auto same = [](const Row &a, const Row &b) {
        return a.line == b.line && a.chip == b.chip && a.shownText == b.shownText;
    };
    // Covers the glow around an aggregate chip and antialiased edges.
    const qreal margin = glowRadius + 2;
    const auto area = [margin](const Row &row) {
        return row.chip.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    };
    QRegion region;
    // Both lists are in line order; walk them side by side.
    qsizetype i = 0;
    qsizetype j = 0;
    // Merge by line index: a line only in the old list vanished and a line only in the new list
    // appeared, so each adds its area. A line in both adds its old and new areas only when they
    // differ.
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].line.lineIndex < after[j].line.lineIndex)) {
            region += area(before[i++]);
        } else if (i == before.size() || after[j].line.lineIndex < before[i].line.lineIndex) {
            region += area(after[j++]);
        } else {
            if (!same(before[i], after[j])) {
                region += area(before[i]);
                region += area(after[j]);
            }
            ++i;
            ++j;
        }
    }
    return region;
}

void ZulResultGutter::setCompactMode(bool compact)
{
    // m_fonts is rebuilt lazily in resultFont once the form differs; the width is recomputed
    // because the font sizes change.
    if (compact == m_compactMode)
        return;
    m_compactMode = compact;
    update();
    followWidthForEveryResult();
}

void ZulResultGutter::setLanguage(VeskLanguage language)
{
    if (language == m_language)
        return;
    // Task labels, tooltips, the placeholder, the accessible name and the part texts all depend on
    // the language, so everything is refreshed.
    m_language = language;
    setAccessibleName(veskText(QStringLiteral("Results"), QStringLiteral("Sonuçlar"), m_language));
    update();
    VeskAccessibleControl::partsChanged(this);
}

const QFont &ZulResultGutter::resultFont(bool aggregate) const
{
    // Fonts and their metrics are looked up once per form: a paint may lay
    // out dozens of rows.
    if (!m_fonts || m_fonts->compact != m_compactMode) {
        m_fonts = Fonts{m_compactMode,
                        veskSystemFont(resultSize(m_compactMode), QFont::DemiBold, VeskFontDesign::monospaced),
                        veskSystemFont(resultSize(m_compactMode), QFont::Bold, VeskFontDesign::monospaced),
                        taskFont()};
    }
    return aggregate ? m_fonts->aggregate : m_fonts->result;
}

QString ZulResultGutter::taskText(bool checked) const
{
    return checked ? veskText(QStringLiteral("Done"), QStringLiteral("Tamam"), m_language)
                   : veskText(QStringLiteral("Todo"), QStringLiteral("Açık"), m_language);
}

QString ZulResultGutter::helpText(const EvaluatedLine &line) const
{
    if (line.kind == EvaluatedLineKind::checklist)
        return veskText(QStringLiteral("Click to toggle task"), QStringLiteral("Görevi işaretlemek için tıkla"),
                        m_language);
    return veskText(QStringLiteral("Click to copy ") + line.formattedResult,
                    QStringLiteral("Kopyalamak için tıkla: ") + line.formattedResult, m_language);
}

ZulResultGutter::Row ZulResultGutter::layoutRow(const EvaluatedLine &line, qreal y) const
{
    // The frame spans the full width at y for one line height. The chip is right-aligned to
    // width() − trailingPadding and centred on the frame.
    Row row;
    row.line = line;
    const qreal rowHeight = m_metrics->lineHeight();
    row.frame = QRectF(0, y, width(), rowHeight);
    const qreal right = width() - trailingPadding;

    qreal labelWidth = 0;
    qreal labelHeight = 0;
    if (line.kind == EvaluatedLineKind::checklist) {
        const qreal side = VeskSymbol::boxSide(taskSymbolSize(m_compactMode));
        labelWidth = side;
        labelHeight = side;
        if (!m_compactMode) {
            resultFont(false);
            const QFontMetricsF fm(m_fonts->task);
            labelWidth += labelSpacing + fm.horizontalAdvance(taskText(line.isChecked.value_or(false)));
            labelHeight = std::max(labelHeight, fm.height());
        }
    } else {
        const bool aggregate = line.kind == EvaluatedLineKind::aggregate;
        const QFontMetricsF fm(resultFont(aggregate));
        qreal symbolPart = 0;
        if (aggregate) {
            symbolPart = VeskSymbol::boxSide(sumSymbolSize) + labelSpacing;
            labelHeight = VeskSymbol::boxSide(sumSymbolSize);
        }
        // Width left for text; clamped at zero, which makes brokenResult put one character on each
        // line.
        const qreal available =
            std::max<qreal>(0, right - leadingMargin - 2 * chipHorizontalPadding - symbolPart);
        // The joined lines are stored so painting and changedArea use the same text the layout
        // measured.
        const QStringList lines = brokenResult(line.formattedResult, fm, available);
        row.shownText = lines.join(u'\n');
        qreal widest = 0;
        for (const QString &part : lines)
            widest = std::max(widest, fm.horizontalAdvance(part));
        labelWidth = symbolPart + widest;
        labelHeight = std::max(labelHeight, fm.height());
        // The first line level with the text's, the others beneath it.
        const qreal below = (lines.size() - 1) * fm.height();
        const qreal chipWidth = labelWidth + 2 * chipHorizontalPadding;
        const qreal chipHeight = labelHeight + 2 * chipVerticalPadding;
        row.chip = QRectF(right - chipWidth, row.frame.center().y() - chipHeight / 2, chipWidth, chipHeight + below);
        // Returns here so the task sizing below does not replace this chip.
        return row;
    }
    const qreal chipWidth = labelWidth + 2 * chipHorizontalPadding;
    const qreal chipHeight = labelHeight + 2 * chipVerticalPadding;
    row.chip = QRectF(right - chipWidth, row.frame.center().y() - chipHeight / 2, chipWidth, chipHeight);
    return row;
}

QList<ZulResultGutter::Row> ZulResultGutter::visibleRows() const
{
    QList<Row> rows;
    if (!m_metrics)
        return rows;
    // Rows whose line starts up to cullMargin below the bottom edge are still laid out.
    const qreal limit = height() + cullMargin;
    // Results come in line order and rows go down the page in line order,
    // so the first row on screen is found by bisection.
    qsizetype low = 0;
    qsizetype high = m_evaluation.lineCount();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (m_metrics->y(m_evaluation.lineIndexAt(middle)) <= -cullMargin)
            low = middle + 1;
        else
            high = middle;
    }
    // Below a result shown on several lines, the chips that would overlap
    // it move down, each under the one before.
    std::optional<qreal> floor;
    for (qsizetype record = low; record < m_evaluation.lineCount(); ++record) {
        const qreal y = m_metrics->y(m_evaluation.lineIndexAt(record));
        if (y >= limit)
            break;
        if (y <= -cullMargin)
            continue;
        Row row = layoutRow(m_evaluation.line(record), y);
        // A pushed chip moves down, and its new bottom becomes the next floor, so a chain of chips
        // stacks one under another.
        const bool pushed = floor && row.chip.top() < *floor;
        if (pushed)
            row.chip.moveTop(*floor);
        if (pushed || row.shownText.contains(u'\n'))
            floor = row.chip.bottom() + chipVerticalPadding;
        else
            floor.reset();
        rows.append(row);
    }
    return rows;
}

std::optional<ZulResultGutter::Row> ZulResultGutter::rowAt(const QPointF &point) const
{
    for (const Row &row : visibleRows()) {
        // Rows are checked in line order and the first chip containing the point wins.
        if (row.chip.contains(point))
            return row;
    }
    return std::nullopt;
}

void ZulResultGutter::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
    update();
}

void ZulResultGutter::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the dirty rect is filled. Without metrics, nothing more is drawn.
    painter.fillRect(event->rect(), m_background);
    if (!m_metrics)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_evaluation.isEmpty()) {
        paintPlaceholder(painter);
        return;
    }
    // Chips whose glow-widened rect misses the dirty area are skipped, matching the margin
    // changedArea adds.
    const QRect dirty = event->rect();
    const std::optional<qint64> keyboard = keyboardLine();
    for (const Row &row : visibleRows()) {
        if (!row.chip.adjusted(-glowRadius - 1, -glowRadius - 1, glowRadius + 1, glowRadius + 1)
                 .intersects(dirty))
            continue;
        const bool task = row.line.kind == EvaluatedLineKind::checklist;
        if (task)
            paintTask(painter, row);
        else
            paintBadge(painter, row);
        // The focus ring shows only while the column has focus. Its radius matches each shape:
        // half the height for task capsules, 6 for badges.
        if (keyboard == row.line.lineIndex)
            VeskFocusRing::paint(painter, row.chip, task ? row.chip.height() / 2 : 6);
    }
}

void ZulResultGutter::paintPlaceholder(QPainter &painter) const
{
    // Centred function symbol 20 from the top, with the "Live results" caption below it.
    const qreal symbolSide = VeskSymbol::boxSide(14);
    const QFont font = veskSystemFont(10, QFont::Normal);
    const QFontMetricsF fm(font);
    const qreal top = 20;
    VeskSymbol::paint(painter, QRectF((width() - symbolSide) / 2, top, symbolSide, symbolSide),
                      QStringLiteral("function"), veskColorFaded(VeskGlassTokens::textMuted(), 0.55), QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(veskColorFaded(VeskGlassTokens::textMuted(), 0.65));
    painter.drawText(QRectF(0, top + symbolSide + labelSpacing, width(), fm.height()), Qt::AlignCenter,
                     veskText(QStringLiteral("Live results"), QStringLiteral("Canlı sonuçlar"), m_language));
}

void ZulResultGutter::paintTask(QPainter &painter, const Row &row) const
{
    // Checked tasks get a green tint and colour; unchecked ones a neutral surface and muted
    // colour.
    const bool checked = row.line.isChecked.value_or(false);
    const QColor colour = checked ? VeskGlassTokens::success() : VeskGlassTokens::textMuted();
    const QColor fill = checked ? veskColorFaded(VeskGlassTokens::success(), 0.14) : VeskGlassTokens::surface1();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(veskContinuousCapsule(row.chip));

    const qreal side = VeskSymbol::boxSide(taskSymbolSize(m_compactMode));
    const QRectF label = row.chip.adjusted(chipHorizontalPadding, chipVerticalPadding, -chipHorizontalPadding,
                                           -chipVerticalPadding);
    VeskSymbol::paint(painter, QRectF(label.left(), label.center().y() - side / 2, side, side),
                      checked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), colour,
                      QFont::DemiBold);
    if (!m_compactMode) {
        resultFont(false);
        painter.setFont(m_fonts->task);
        painter.setPen(colour);
        painter.drawText(QRectF(label.left() + side + labelSpacing, label.top(), label.width() - side - labelSpacing,
                                label.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, taskText(checked));
    }
}

void ZulResultGutter::paintBadge(QPainter &painter, const Row &row) const
{
    const bool aggregate = row.line.kind == EvaluatedLineKind::aggregate;
    const QColor colour = badgeColor(row.line.kind);
    constexpr qreal radius = 6;
    if (aggregate) {
        // Aggregates get the cached glow, offset by glowRadius so the chip sits on the pixmap's
        // body, a stronger fill and border, and white text. Other results get a faint tint with
        // text in the kind's colour.
        const QPixmap &halo = glow(row.chip.size(), colour, radius, painter.device()->devicePixelRatioF());
        painter.drawPixmap(row.chip.topLeft() - QPointF(glowRadius, glowRadius), halo);
    }
    veskPaintGlassShape(painter, row.chip, radius, veskColorFaded(colour, aggregate ? 0.24 : 0.11),
                        veskColorFaded(colour, aggregate ? 0.65 : 0.25), 0.8);

    QRectF label = row.chip.adjusted(chipHorizontalPadding, chipVerticalPadding, -chipHorizontalPadding,
                                     -chipVerticalPadding);
    if (aggregate) {
        // Level with the result's first line.
        const qreal side = VeskSymbol::boxSide(sumSymbolSize);
        // The first line's height is the taller of the symbol and the text, as in layoutRow, so
        // the symbol is centred on the result's first line.
        const qreal firstLine = std::max(side, QFontMetricsF(resultFont(true)).height());
        VeskSymbol::paint(painter, QRectF(label.left(), label.top() + (firstLine - side) / 2, side, side),
                          QStringLiteral("sum"), colour, QFont::Bold);
        label.setLeft(label.left() + side + labelSpacing);
    }
    painter.setFont(resultFont(aggregate));
    painter.setPen(aggregate ? QColor(Qt::white) : colour);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, row.shownText);
}

bool ZulResultGutter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The rect passed limits the tooltip to the chip, so it hides when the pointer leaves it.
        // The event is consumed either way.
        if (const auto row = rowAt(help->pos()))
            QToolTip::showText(help->globalPos(), helpText(row->line), this, row->chip.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ZulResultGutter::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on a chip records a line; any other press clears it.
    m_pressedLine.reset();
    if (event->button() == Qt::LeftButton) {
        if (const auto row = rowAt(event->position()))
            m_pressedLine = row->line.lineIndex;
    }
    event->accept();
}

void ZulResultGutter::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed line is cleared on every release, whatever the button.
    const std::optional<qint64> pressed = std::exchange(m_pressedLine, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    const auto row = rowAt(event->position());
    // A click counts only when it ends on the chip it began on.
    if (!row || row->line.lineIndex != *pressed)
        return;
    activate(row->line);
}

std::optional<qint64> ZulResultGutter::keyboardLine() const
{
    // Without focus, no row gets a ring and no part claims the keyboard.
    if (!hasFocus())
        return std::nullopt;
    const std::optional<qsizetype> record = keyboardRecord();
    return record ? std::optional<qint64>(m_evaluation.lineIndexAt(*record)) : std::nullopt;
}

std::optional<qsizetype> ZulResultGutter::keyboardRecord() const
{
    if (m_evaluation.isEmpty())
        return std::nullopt;
    // The line may have lost its result since; the keyboard stays near it.
    return std::min(m_evaluation.lowerBound(m_keyboardLine), m_evaluation.lineCount() - 1);
}

void ZulResultGutter::placeKeyboard(qsizetype record)
{
    // Stored as a line index rather than a record, so a new evaluation leaves the keyboard on the
    // same line. A reveal is asked for when the row's top is above 0 or its bottom below the
    // column.
    m_keyboardLine = m_evaluation.lineIndexAt(record);
    const qreal y = m_metrics ? m_metrics->y(m_keyboardLine) : 0;
    if (m_metrics && (y < 0 || y + m_metrics->lineHeight() > height()))
        emit revealRequested(m_keyboardLine);
    update();
}

void ZulResultGutter::moveKeyboardTo(qsizetype record)
{
    // Moves by key also tell the reader the current part changed; entry on focus uses its own
    // notification.
    placeKeyboard(record);
    VeskAccessibleControl::partsChanged(this);
}

void ZulResultGutter::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_keyboardLine = m_entryLine ? m_entryLine() : 0;
    if (const std::optional<qsizetype> record = keyboardRecord())
        placeKeyboard(*record);
    // The reader hears of the column taking the keyboard only after this
    // returns; the result it lands on must come after that, or the column
    // would be the last word.
    VeskAccessibleControl::partsChangedAfterFocus(this);
}

void ZulResultGutter::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    VeskAccessibleControl::partsChanged(this);
}

void ZulResultGutter::keyPressEvent(QKeyEvent *event)
{
    const std::optional<qsizetype> record = keyboardRecord();
    // Keys with any modifier other than the keypad flag, such as Ctrl+Down, are left to the base
    // class.
    if (!record || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        // Up and Down clamp at the first and last records; they do not wrap.
        moveKeyboardTo(std::max<qsizetype>(*record - 1, 0));
        break;
    case Qt::Key_Down:
        moveKeyboardTo(std::min(*record + 1, m_evaluation.lineCount() - 1));
        break;
    case Qt::Key_Home:
        moveKeyboardTo(0);
        break;
    case Qt::Key_End:
        moveKeyboardTo(m_evaluation.lineCount() - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate(m_evaluation.line(*record));
        break;
    case Qt::Key_Escape:
        // Hands the current line back so the text editor can take the keyboard there.
        emit textRequested(m_evaluation.lineIndexAt(*record));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Shared by mouse clicks, Space and Enter, and presses from a screen reader.
void ZulResultGutter::activate(const EvaluatedLine &line)
{
    if (line.kind == EvaluatedLineKind::checklist)
        emit taskToggleRequested(line);
    else
        emit copyRequested(line.formattedResult);
}

int ZulResultGutter::accessiblePartCount() const
{
    // No parts without metrics, since accessiblePart reads each line's y from them.
    return m_metrics ? int(m_evaluation.lineCount()) : 0;
}

VeskAccessiblePart ZulResultGutter::accessiblePart(int index) const
{
    // index is a record, not a line. The row is laid out at its line's y even when off screen, so
    // the reader gets a rect for every result.
    const EvaluatedLine line = m_evaluation.line(index);
    const Row row = layoutRow(line, m_metrics->y(line.lineIndex));
    VeskAccessiblePart part;
    part.name = spokenText(line, m_language);
    // Said to someone on the keyboard; the tooltip speaks to the pointer.
    part.role = QAccessible::ListItem;
    part.description = line.kind == EvaluatedLineKind::checklist
                           ? veskText(QStringLiteral("Space ticks or unticks the task"),
                                      QStringLiteral("Boşluk görevi işaretler ya da işareti kaldırır"), m_language)
                           : veskText(QStringLiteral("Enter copies "), QStringLiteral("Enter ile kopyalanır: "),
                                      m_language) + line.formattedResult;
    part.rect = row.chip.toAlignedRect();
    // Shown only when the chip meets the widget's own rect.
    part.isShown = row.chip.intersects(QRectF(rect()));
    part.hasKeyboard = hasFocus() && keyboardRecord() == index;
    if (line.kind == EvaluatedLineKind::checklist) {
        part.role = QAccessible::CheckBox;
        part.isOn = line.isChecked.value_or(false);
    }
    return part;
}

void ZulResultGutter::pressAccessiblePart(int index)
{
    // Reader presses outside the record range are ignored.
    if (index >= 0 && index < accessiblePartCount())
        activate(m_evaluation.line(index));
}

void ZulResultGutter::mouseMoveEvent(QMouseEvent *event)
{
    // The pointing hand marks a clickable chip; elsewhere the plain arrow.
    setCursor(rowAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ZulResultGutter::leaveEvent(QEvent *)
{
    // The cursor set over chips is cleared when the pointer leaves the column.
    unsetCursor();
}

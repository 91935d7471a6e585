/*
 * Tests ComputationalEditorView as a live widget: each test builds an EditorFixture, which seeds a
 * Studio with notes, starts its view model and shows an editor on the first note. Tests then send
 * simulated keys and clicks and read results back through the view model (the stored note, the
 * toast, the clipboard) and through the editor's parts (text view, result gutter, line numbers,
 * header, status bar, find bar). Positions in the note text and positions in the QTextDocument can
 * differ, so every caret or selection goes through documentPosition and textPosition. settle()
 * runs between a change and any read of layout or gutter rows. Data-driven tests pair a _data
 * slot, which lists the cases, with the slot that runs them.
 */
#include "StudioTestSupport.h"

#include "Views/ComputationalEditorView.h"
#include "Views/EditorLayoutMetrics.h"
#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulEditorChip.h"
#include "Views/ZulEditorFindBar.h"
#include "Views/ZulEditorNoteHeader.h"
#include "Views/ZulEditorStatusBar.h"
#include "Views/ZulLineNumberColumn.h"
#include "Views/ZulResultGutter.h"
#include "Views/ZulTintDotPicker.h"

#include "Engine/ZulNumberFormatter.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskContextMenuKey.h"
#include "VeskKit/Design/VeskGlassMenu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace studiotest;

namespace {

// Builds a QString from a UTF-16 literal with an explicit length, so test data can hold characters
// such as U+2028, U+0085 and the no-break space exactly as written.
QString u16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Several passes rather than one, so events posted while earlier ones are handled also run before
// a test reads geometry, scroll values or gutter rows.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// A studio with notes on disk, its view model and one editor on a note.
struct EditorFixture
{
    // Members are destroyed in reverse order: the editor goes first, then the notes, then the
    // studio whose view model the editor was given, and home goes last.
    PrivateHome home;
    Studio studio;
    QList<ZulNote> notes;
    std::unique_ptr<ComputationalEditorView> editor;

    // Note i is titled "Note i", and its timestamp steps back one minute per index from a fixed
    // UTC time. With two contents, Note 0 is at 09:00 and Note 1 at 08:59. The editor opens on
    // note 0 and receives compact and its negation as its last two arguments.
    explicit EditorFixture(const QList<QString> &contents, bool compact = false, QSize size = QSize(900, 520))
    {
        const QDateTime when(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
        for (qsizetype i = 0; i < contents.size(); ++i)
            notes.append(makeNote(QStringLiteral("Note %1").arg(i), contents[i], when.addSecs(-60 * i)));
        studio.seed(notes);
        ZulStudioViewModel &viewModel = studio.start();
        editor = std::make_unique<ComputationalEditorView>(&viewModel, notes.value(0).id, compact, !compact);
        editor->resize(size);
        editor->show();
        settle();
    }

    ZulStudioViewModel &viewModel() { return *studio.viewModel; }
    // Reads the note back from the view model on each call, so a test sees what was committed
    // rather than what the editor shows. The optional is dereferenced unchecked, so the index must
    // name a note that still exists.
    ZulNote stored(qsizetype index = 0) { return *viewModel().note(notes[index].id); }
    SynchronizedComputationalTextView &text() { return *editor->textView(); }

    // Takes a position in the note text and maps it into the document. In "a = 5\n", position 6 is
    // the start of the empty second line.
    void moveCaretTo(qsizetype textPosition)
    {
        QTextCursor cursor = text().textCursor();
        cursor.setPosition(text().documentPosition(textPosition));
        text().setTextCursor(cursor);
    }

    // The caret at the start of a logical line, found through the note text
    // (the engine's lines), not through the document's paragraphs.
    qreal caretCentre(qsizetype line)
    {
        // spans.value(line).start is a note-text offset, converted to a document position before
        // the cursor is placed. The result is the y of the middle of the caret rectangle, mapped
        // from the viewport to the editor, so scrolling and the columns to the left are included.
        const QList<ComputationalNoteEngine::LineSpan> spans = ComputationalNoteEngine::splitLines(text().noteText());
        QTextCursor cursor(text().document());
        cursor.setPosition(text().documentPosition(spans.value(line).start));
        const QRect rect = text().cursorRect(cursor);
        return text().viewport()->mapTo(editor.get(), QPointF(0, rect.top() + rect.height() / 2.0)).y();
    }

    // Searches only the gutter's visible rows, so a line scrolled out of view or wrapped below the
    // bottom yields nullopt.
    std::optional<ZulResultGutter::Row> rowFor(qint64 lineIndex)
    {
        for (const ZulResultGutter::Row &row : editor->resultGutter()->visibleRows()) {
            if (row.line.lineIndex == lineIndex)
                return row;
        }
        return std::nullopt;
    }

    // The point is rounded to whole pixels, because QTest clicks take a QPoint.
    void click(QWidget *widget, QPointF point) { QTest::mouseClick(widget, Qt::LeftButton, {}, point.toPoint()); }
};

// Seven logical lines, indexed from 0: the heading, the two assignments, the sum at 3, the open
// task at 4, the done task at 5, and "sum" at 6. There is no final newline. Tests rely on rows 3
// and 4.
const QString budgetNote = QStringLiteral("# March budget\n"
                                          "rent = 1200\n"
                                          "food = 340.5\n"
                                          "rent + food\n"
                                          "- [ ] pay rent\n"
                                          "- [x] buy food\n"
                                          "sum");

// Builds, without the engine, an unchecked checklist record carrying the index and raw text an
// earlier evaluation would have seen. toggledTaskText must match this record against the current
// content.
EvaluatedLine record(qint64 index, const QString &rawLine)
{
    EvaluatedLine line;
    line.lineIndex = index;
    line.rawLine = rawLine;
    line.kind = EvaluatedLineKind::checklist;
    line.isChecked = false;
    return line;
}

} // namespace

class TestComputationalEditorView : public QObject
{
    Q_OBJECT

private slots:
    void typingReachesTheViewModelOncePerKey();
    void noteRoundTripsByteForByte_data();
    void noteRoundTripsByteForByte();
    void resultsStayLevelWithTheirLines_data();
    void resultsStayLevelWithTheirLines();
    void taskToggleActsOnlyOnTheRecordedLine_data();
    void taskToggleActsOnlyOnTheRecordedLine();
    void clickingATaskFlipsItInTheNote();
    void clickingAResultCopiesIt();
    void headerEditsReachTheNote();
    void tagsAreAddedAndRemoved();
    void exportItemsPassTheirOwnFormat();
    void configurationsShowTheirColumns_data();
    void configurationsShowTheirColumns();
    void statusBarFollowsTheNote();
    void editorsFollowTheirOwnNote_data();
    void editorsFollowTheirOwnNote();
    void missingNoteShowsTheEmptyState_data();
    void missingNoteShowsTheEmptyState();
    void eachNoteKeepsItsPlace_data();
    void eachNoteKeepsItsPlace();
    void eachNoteKeepsItsUndoHistory_data();
    void eachNoteKeepsItsUndoHistory();
    void undoPutsTheCaretWhereTheChangeWas_data();
    void undoPutsTheCaretWhereTheChangeWas();
    void changesFromElsewhereJoinTheUndoHistory();
    void findBarFindsWithTheKeyboard_data();
    void findBarFindsWithTheKeyboard();
};

// The caret starts at offset 6, the start of the empty second line. Each key must raise exactly
// one notesChanged, so after the first key the count is 1 and after five keys it is 5.
void TestComputationalEditorView::typingReachesTheViewModelOncePerKey()
{
    EditorFixture f({QStringLiteral("a = 5\n")});
    f.moveCaretTo(6);
    QSignalSpy changes(&f.viewModel(), &ZulStudioViewModel::notesChanged);
    const QDateTime before = f.stored().updatedAt;
    QTest::keyClick(&f.text(), Qt::Key_A);
    QCOMPARE(changes.count(), 1);
    QTest::keyClick(&f.text(), Qt::Key_Space);
    QTest::keyClick(&f.text(), Qt::Key_Asterisk);
    QTest::keyClick(&f.text(), Qt::Key_Space);
    QTest::keyClick(&f.text(), Qt::Key_2);
    QCOMPARE(changes.count(), 5);
    QCOMPARE(f.stored().content, QStringLiteral("a = 5\na * 2"));
    QVERIFY(f.stored().updatedAt >= before);
    settle();
    const std::optional<ZulResultGutter::Row> row = f.rowFor(1);
    QVERIFY(row.has_value());
    QCOMPARE(row->line.formattedResult, QStringLiteral("10"));
}

// Both rows mix line breaks a text document treats differently: CR LF, VT, U+2028, FF, NEL and a
// lone CR. The first row also ends in a lone no-break space.
void TestComputationalEditorView::noteRoundTripsByteForByte_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("CR LF, VT, line separator and no-break spaces")
        << u16(u"rent = 1\u00a0200\r\nfood = 300\vtotal = rent + food\u2028total * 2\r\n\u00a0");
    QTest::newRow("form feed, NEL and a final CR") << u16(u"10\f20\u008530\r");
}

void TestComputationalEditorView::noteRoundTripsByteForByte()
{
    QFETCH(QString, content);
    EditorFixture f({content});
    QSignalSpy changes(&f.viewModel(), &ZulStudioViewModel::notesChanged);
    // Merely showing the note writes nothing.
    QCOMPARE(f.text().noteText(), content);
    // A count of zero means loading the note into the view wrote nothing back, not even a
    // normalised line ending.
    QCOMPARE(changes.count(), 0);

    // Typing at the end and taking it back leaves the very same text.
    f.moveCaretTo(content.size());
    // Typing "7" at the very end and deleting it again must give back the identical string. The
    // UTF-8 comparison also confirms the bytes match.
    QTest::keyClick(&f.text(), Qt::Key_7);
    QCOMPARE(f.stored().content, content + QLatin1Char('7'));
    QTest::keyClick(&f.text(), Qt::Key_Backspace);
    QCOMPARE(f.stored().content, content);
    QCOMPARE(f.stored().content.toUtf8(), content.toUtf8());
    // The editor's logical line count must follow the engine's split of the raw text, not the
    // document's paragraph count.
    QCOMPARE(f.editor->metrics()->logicalLineCount(), ComputationalNoteEngine::splitLines(content).size());
}

// Scroll is a scrollbar value. At 480 px the long trip lines wrap, so one logical line spans
// several visual rows.
void TestComputationalEditorView::resultsStayLevelWithTheirLines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QString>("lineEnd");
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("at rest") << 900 << 0 << crlf;
    QTest::newRow("scrolled") << 900 << 190 << crlf;
    QTest::newRow("narrowed so lines wrap") << 480 << 0 << crlf;
    QTest::newRow("narrowed and scrolled") << 480 << 330 << crlf;
    // Lines a text document would split or join differently must not move
    // every later result by a line.
    QTest::newRow("vertical tabs, scrolled") << 900 << 190 << QStringLiteral("\v");
    QTest::newRow("line separators, narrowed and scrolled") << 480 << 330 << u16(u"\u2028");
    QTest::newRow("NEL and form feed, narrowed") << 480 << 0 << u16(u"\u0085\f");
}

void TestComputationalEditorView::resultsStayLevelWithTheirLines()
{
    QFETCH(int, width);
    QFETCH(int, scroll);
    QFETCH(QString, lineEnd);
    // budgetNote has no final line end, so lineEnd is what separates "sum" from the first trip
    // line.
    QString content = budgetNote + lineEnd;
    for (int i = 0; i < 30; ++i)
        content += QStringLiteral("Trip leg %1 over the northern mountain pass road: %2 * 4").arg(i).arg(i + 3) + lineEnd;
    EditorFixture f({content});
    f.editor->resize(width, 520);
    settle();
    f.text().verticalScrollBar()->setValue(scroll);
    settle();
    // The metrics must track the scrollbar exactly, because both the gutter and the line numbers
    // position their rows from this offset.
    QCOMPARE(f.editor->metrics()->scrollOffsetY(), qreal(f.text().verticalScrollBar()->value()));

    QCOMPARE(f.editor->metrics()->logicalLineCount(), ComputationalNoteEngine::splitLines(content).size());
    // At least three visible rows are required, so the loop below checks something even when
    // scrolled.
    const QList<ZulResultGutter::Row> rows = f.editor->resultGutter()->visibleRows();
    QVERIFY(rows.size() >= 3);
    ZulResultGutter *gutter = f.editor->resultGutter();
    // Each chip's centre must lie within 1 px of the caret centre at the start of its logical
    // line. With a wrapped line, this is the first visual row.
    for (const ZulResultGutter::Row &row : rows) {
        const qreal centre = gutter->mapTo(f.editor.get(), row.chip.center()).y();
        const qreal caret = f.caretCentre(row.line.lineIndex);
        QVERIFY2(qAbs(centre - caret) <= 1.0, qPrintable(QStringLiteral("line %1: result %2, caret %3")
                                                             .arg(row.line.lineIndex)
                                                             .arg(centre)
                                                             .arg(caret)));
    }
    ZulLineNumberColumn *numbers = f.editor->lineNumberColumn();
    // visibleLines() is half-open: first is included and end is not.
    const auto [first, end] = numbers->visibleLines();
    for (qsizetype i = first; i < end; ++i) {
        const qreal centre = numbers->mapTo(f.editor.get(), numbers->rowRect(i).center()).y();
        QVERIFY(qAbs(centre - f.caretCentre(i)) <= 1.0);
    }
}

void TestComputationalEditorView::taskToggleActsOnlyOnTheRecordedLine_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("rawLine");
    // For the "changed" and "shifted" rows, the raw line no longer equals the text at that index,
    // so nothing may be toggled. The out-of-range indexes must also yield nothing, not a crash.
    QTest::addColumn<QString>("expected"); // empty: nothing happens
    QTest::newRow("open task ticks") << QStringLiteral("a\n- [ ] milk\nb") << qint64(1) << QStringLiteral("- [ ] milk")
                                     << QStringLiteral("a\n- [x] milk\nb");
    QTest::newRow("done task opens") << QStringLiteral("* [X] eggs") << qint64(0) << QStringLiteral("* [X] eggs")
                                     << QStringLiteral("* [ ] eggs");
    QTest::newRow("other line ends stay") << QStringLiteral("x\r\n- [ ] a\r\ny\vz") << qint64(1)
                                          << QStringLiteral("- [ ] a") << QStringLiteral("x\r\n- [x] a\r\ny\vz");
    QTest::newRow("line changed since the evaluation")
        << QStringLiteral("a\n- [ ] milk and bread") << qint64(1) << QStringLiteral("- [ ] milk") << QString();
    QTest::newRow("lines shifted since the evaluation")
        << QStringLiteral("new first line\na\n- [ ] milk") << qint64(1) << QStringLiteral("- [ ] milk") << QString();
    QTest::newRow("index past the end") << QStringLiteral("- [ ] a") << qint64(3) << QStringLiteral("- [ ] a")
                                        << QString();
    QTest::newRow("negative index") << QStringLiteral("- [ ] a") << qint64(-1) << QStringLiteral("- [ ] a")
                                    << QString();
}

void TestComputationalEditorView::taskToggleActsOnlyOnTheRecordedLine()
{
    QFETCH(QString, content);
    QFETCH(qint64, index);
    QFETCH(QString, rawLine);
    QFETCH(QString, expected);
    // The static toggle is tested directly on strings, with no widget involved. The "other line
    // ends stay" row checks that only the bracket changes and the CR LF and VT around it are kept.
    const std::optional<QString> toggled = ComputationalEditorView::toggledTaskText(content, record(index, rawLine));
    if (expected.isEmpty())
        QVERIFY(!toggled.has_value());
    else
        QCOMPARE(toggled.value_or(QStringLiteral("<none>")), expected);
}

void TestComputationalEditorView::clickingATaskFlipsItInTheNote()
{
    EditorFixture f({budgetNote});
    std::optional<ZulResultGutter::Row> row = f.rowFor(4);
    QVERIFY(row.has_value());
    QCOMPARE(row->line.kind, EvaluatedLineKind::checklist);
    // A click on a checklist chip writes "[x]" into the stored note. After settle(), row 4 must
    // report the tick and the text view must match the stored content.
    f.click(f.editor->resultGutter(), row->chip.center());
    QVERIFY(f.stored().content.contains(QStringLiteral("- [x] pay rent")));
    settle();
    row = f.rowFor(4);
    QVERIFY(row.has_value());
    QCOMPARE(row->line.isChecked, std::optional<bool>(true));
    QCOMPARE(f.text().noteText(), f.stored().content);
    // A second click on the same chip must restore budgetNote exactly, so the toggle round-trips.
    f.click(f.editor->resultGutter(), row->chip.center());
    QCOMPARE(f.stored().content, budgetNote);
}

void TestComputationalEditorView::clickingAResultCopiesIt()
{
    EditorFixture f({budgetNote});
    const std::optional<ZulResultGutter::Row> row = f.rowFor(3);
    QVERIFY(row.has_value());
    // 1200 + 340.5 = 1540.5, shown with a thousands separator. The click copies that same
    // formatted text and names it in the toast.
    QCOMPARE(row->line.formattedResult, QStringLiteral("1,540.5"));
    f.click(f.editor->resultGutter(), row->chip.center());
    QCOMPARE(f.studio.clipboard->text, QStringLiteral("1,540.5"));
    QCOMPARE(f.viewModel().toastMessage(), std::optional<QString>(QStringLiteral("Copied: 1,540.5")));
}

void TestComputationalEditorView::headerEditsReachTheNote()
{
    EditorFixture f({budgetNote});
    ZulEditorNoteHeader *header = f.editor->header();
    QVERIFY(header);
    QCOMPARE(header->titleField()->text(), QStringLiteral("Note 0"));

    header->titleField()->selectAll();
    QTest::keyClicks(header->titleField(), QStringLiteral("Rent"));
    QCOMPARE(f.stored().title, QStringLiteral("Rent"));

    ZulTintDotPicker *tints = header->tintPicker();
    // Tinting coral must reach both the stored note and the text view's accent colour.
    f.click(tints, tints->dotRect(ZulNoteTint::coral).center());
    QCOMPARE(f.stored().tint, ZulNoteTint::coral);
    QCOMPARE(f.text().accentColor(), QColor(0xF4, 0x72, 0xD0));

    // Making the note ephemeral shows the auto-tidy caption. Pinning afterwards must clear both
    // the flag and the caption.
    f.click(header->ephemeralButton(), header->ephemeralButton()->rect().center());
    QVERIFY(f.stored().isEphemeral);
    QVERIFY(header->ephemeralButton()->isActive());
    QVERIFY(!header->autoTidyCaption()->isHidden());
    QCOMPARE(header->autoTidyCaption()->spokenText(), QStringLiteral("Auto-tidy: 24h"));

    // Pinning an ephemeral note clears its ephemeral flag and the caption.
    f.click(header->pinButton(), header->pinButton()->rect().center());
    QVERIFY(f.stored().isPinned);
    QVERIFY(!f.stored().isEphemeral);
    QCOMPARE(header->pinButton()->symbol(), QStringLiteral("pin.fill"));
    QVERIFY(!header->ephemeralButton()->isActive());
    QVERIFY(header->autoTidyCaption()->isHidden());

    // A pinned note is not made ephemeral; the view model says why.
    f.click(header->ephemeralButton(), header->ephemeralButton()->rect().center());
    QVERIFY(!f.stored().isEphemeral);
    QVERIFY(f.viewModel().toastIsError());
    QVERIFY(!header->ephemeralButton()->isActive());

    f.viewModel().setLanguage(VeskLanguage::tr);
    // The note is still pinned from before, so the first click unpins it and the second can make
    // it ephemeral. The caption then appears in Turkish.
    f.click(header->pinButton(), header->pinButton()->rect().center());
    f.click(header->ephemeralButton(), header->ephemeralButton()->rect().center());
    QCOMPARE(header->autoTidyCaption()->spokenText(), QStringLiteral("Otomatik temizlik: 24s"));
}

void TestComputationalEditorView::tagsAreAddedAndRemoved()
{
    EditorFixture f({budgetNote});
    ZulEditorNoteHeader *header = f.editor->header();
    QCOMPARE(header->tagChipTexts(), QStringList());

    QLineEdit *field = header->tagField();
    // The metrics mirror the field's raw text, spaces and hash included. Return stores the
    // trimmed, lower-cased tag without its hash and clears both the field and the mirror.
    QTest::keyClicks(field, QStringLiteral("  #Budget "));
    QCOMPARE(f.editor->metrics()->newTagInput(), QStringLiteral("  #Budget "));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(f.stored().tags, QStringList{QStringLiteral("budget")});
    QCOMPARE(header->tagChipTexts(), QStringList{QStringLiteral("#budget")});
    QCOMPARE(field->text(), QString());
    QCOMPARE(f.editor->metrics()->newTagInput(), QString());

    // A duplicate tag adds nothing, but the field is still cleared. The same holds for "##", which
    // holds no tag once its hashes are dropped.
    QTest::keyClicks(field, QStringLiteral("budget"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(f.stored().tags, QStringList{QStringLiteral("budget")});
    QCOMPARE(field->text(), QString());

    QTest::keyClicks(field, QStringLiteral("##"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(f.stored().tags, QStringList{QStringLiteral("budget")});
    QCOMPARE(field->text(), QString());

    QVERIFY(header->clickRemoveTag(QStringLiteral("budget")));
    QCOMPARE(f.stored().tags, QStringList());
    QCOMPARE(header->tagChipTexts(), QStringList());
}

// The menu holds three actions, in order. Triggering each must hand the chooser its own format, so
// the recorded list comes out in the same order.
void TestComputationalEditorView::exportItemsPassTheirOwnFormat()
{
    EditorFixture f({budgetNote});
    const QList<QAction *> items = f.editor->header()->exportMenu()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QStringLiteral("Export Markdown (.md) with Results"));
    for (QAction *item : items)
        item->trigger();
    QCOMPARE(f.studio.chooser->formats,
             (QList<ZulExportFormat>{ZulExportFormat::markdownWithResults, ZulExportFormat::plainText,
                                     ZulExportFormat::csv}));
}

void TestComputationalEditorView::configurationsShowTheirColumns_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("lineNumbers");
    QTest::addColumn<bool>("gutter");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<bool>("numbersShown");
    QTest::addColumn<int>("gutterWidth"); // 0: hidden
    QTest::addColumn<qreal>("textSize");
    QTest::newRow("studio") << false << true << true << 14.0 << true << 168 << 14.0;
    // Compact rows expect one point less than the setting at 14 and at 22, but 12 stays 12. A
    // compact editor never shows line numbers, even with the setting on.
    QTest::newRow("compact never numbers lines") << true << true << true << 14.0 << false << 116 << 13.0;
    QTest::newRow("studio without gutter") << false << true << false << 14.0 << true << 0 << 14.0;
    QTest::newRow("compact without gutter") << true << false << false << 12.0 << false << 0 << 12.0;
    QTest::newRow("studio without numbers") << false << false << true << 11.0 << false << 168 << 11.0;
    QTest::newRow("compact of 22") << true << true << true << 22.0 << false << 116 << 21.0;
}

void TestComputationalEditorView::configurationsShowTheirColumns()
{
    QFETCH(bool, compact);
    QFETCH(bool, lineNumbers);
    QFETCH(bool, gutter);
    QFETCH(double, fontSize);
    QFETCH(bool, numbersShown);
    QFETCH(int, gutterWidth);
    QFETCH(qreal, textSize);
    EditorFixture f({budgetNote}, compact);
    // The columns must follow a config change made after the editor was built, not only the config
    // the editor was created with.
    f.viewModel().updateConfig([&](ZulConfig &config) {
        config.showLineNumbers = lineNumbers;
        config.showCalculationGutter = gutter;
        config.fontSize = fontSize;
    });
    settle();
    QCOMPARE(f.editor->lineNumberColumn()->isVisible(), numbersShown);
    if (numbersShown)
        QCOMPARE(f.editor->lineNumberColumn()->width(), 36);
    QCOMPARE(f.editor->resultGutter()->isVisible(), gutterWidth > 0);
    if (gutterWidth > 0)
        QCOMPARE(f.editor->resultGutter()->width(), gutterWidth);
    QCOMPARE(f.text().fontSize(), textSize);
    QCOMPARE(f.editor->metrics()->lineHeight(), SynchronizedComputationalTextView::lineHeightFor(textSize));
    QCOMPARE(f.editor->header() != nullptr, !compact);
    QCOMPARE(f.editor->statusBar()->compactMode(), compact);
    // Freed width goes to the text.
    const int columns = (numbersShown ? 37 : 0) + (gutterWidth > 0 ? gutterWidth + 1 : 0);
    QCOMPARE(f.text().width(), f.editor->width() - columns);
}

void TestComputationalEditorView::statusBarFollowsTheNote()
{
    EditorFixture f({budgetNote});
    ZulEditorStatusBar *bar = f.editor->statusBar();
    const NoteEvaluationSummary summary = f.viewModel().evaluation(f.notes[0].id);
    QVERIFY(summary.totalNumericSum.has_value());
    QCOMPARE(bar->sumChip()->spokenText(),
             QStringLiteral("Sum ") + ZulNumberFormatter::format(*summary.totalNumericSum, 2));
    // Of budgetNote's two tasks, one is ticked, so the count is 1/2. The sum chip uses the
    // evaluation's total formatted to two places.
    QCOMPARE(bar->taskChip()->spokenText(), QStringLiteral("Tasks 1/2"));
    f.click(bar->stickyButton(), bar->stickyButton()->rect().center());
    QVERIFY(f.stored().isFloatingSticky);
    QCOMPARE(bar->stickyButton()->text(), QStringLiteral("Unfloat Sticky"));
    QVERIFY(bar->stickyButton()->isActive());
    f.click(bar->copyButton(), bar->copyButton()->rect().center());
    QVERIFY(f.studio.clipboard->text.startsWith(QStringLiteral("# March budget")));
}

void TestComputationalEditorView::editorsFollowTheirOwnNote_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("typed in another surface") << "type";
    QTest::newRow("a long text's results come later") << "lengthen";
    QTest::newRow("retitled") << "retitle";
    QTest::newRow("tinted") << "tint";
    QTest::newRow("floated") << "float";
    // The line "100 USD to TRY" added to note 0 gives a currency result, so a new TRY rate changes
    // a shown value.
    QTest::newRow("live rates replace every result") << "rates";
    QTest::newRow("the other note changes") << "other";
}

void TestComputationalEditorView::editorsFollowTheirOwnNote()
{
    QFETCH(QString, change);
    EditorFixture f({budgetNote + "\n100 USD to TRY", QStringLiteral("x = 2")});
    // The second note in a compact editor beside the first (a sticky, say).
    ComputationalEditorView other(&f.viewModel(), f.notes[1].id, true, false);
    // A second, compact editor on note 1. It must not pick up any change made to note 0.
    other.show();
    settle();
    ZulStudioViewModel &viewModel = f.viewModel();
    const QUuid first = f.notes[0].id;
    if (change == "type") {
        viewModel.updateNoteContent(first, f.stored().content + "\n5 * 7");
    } else if (change == "lengthen") {
        // The 900-line text's numbers arrive later, so the test waits until the evaluation counts
        // the single numeric line "sum = 12".
        viewModel.updateNoteContent(first, QString("word\n").repeated(900) + "sum = 12");
        QTRY_COMPARE(viewModel.evaluation(first).numericCount, qint64(1));
    } else if (change == "retitle") {
        viewModel.updateNoteTitle(first, "April");
    } else if (change == "tint") {
        viewModel.updateNoteTint(first, ZulNoteTint::coral);
    } else if (change == "float") {
        viewModel.toggleFloatingSticky(first);
    } else if (change == "rates") {
        // Starts a refresh, then makes the rate service answer with a table whose TRY rate differs
        // from the defaults.
        CurrencyRateTable live = CurrencyRateTable::offlineDefaults();
        live.ratesPerUSD.insert(QStringLiteral("TRY"), 100.0);
        viewModel.refreshLiveCurrencyRates();
        f.studio.rates->answer(live);
    } else {
        viewModel.updateNoteContent(f.notes[1].id, "x = 3\nx * 2");
    }
    settle();

    // Each editor shows its own note as it now stands, and nothing else.
    for (ComputationalEditorView *editor : {f.editor.get(), &other}) {
        // Every field shown must equal what the view model now holds for that editor's own note:
        // text, gutter summary, sum, sticky state, accent and title.
        const ZulNote note = *viewModel.note(editor->noteID());
        const NoteEvaluationSummary summary = viewModel.evaluation(note.id);
        QCOMPARE(editor->textView()->noteText(), note.content);
        QCOMPARE(editor->resultGutter()->summary(), summary);
        QCOMPARE(editor->statusBar()->sumChip()->spokenText(),
                 QStringLiteral("Sum ") + ZulNumberFormatter::format(summary.totalNumericSum.value_or(0), 2));
        QCOMPARE(editor->statusBar()->stickyButton()->isActive(), note.isFloatingSticky);
        QCOMPARE(editor->textView()->accentColor(), veskColorFromHex(accentHex(note.tint)));
        if (editor->header())
            QCOMPARE(editor->header()->titleField()->text(), note.title);
    }
}

void TestComputationalEditorView::missingNoteShowsTheEmptyState_data()
{
    QTest::addColumn<VeskLanguage>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("english") << VeskLanguage(VeskLanguage::en) << QStringLiteral("New Note");
    QTest::newRow("turkish") << VeskLanguage(VeskLanguage::tr) << QStringLiteral("Yeni Not");
}

void TestComputationalEditorView::missingNoteShowsTheEmptyState()
{
    QFETCH(VeskLanguage, language);
    QFETCH(QString, title);
    EditorFixture f({budgetNote});
    f.viewModel().setLanguage(language);
    // A random id names no note, so the editor shows the empty state with a New Note button in the
    // current language.
    f.editor->setNoteID(QUuid::createUuid());
    QVERIFY(f.editor->isShowingEmptyState());
    QCOMPARE(f.editor->newNoteButton()->text(), title);
    const int before = int(f.viewModel().notes().size());
    // The new note comes first in the list and is selected. The editor keeps its random id, so it
    // stays empty.
    f.click(f.editor->newNoteButton(), f.editor->newNoteButton()->rect().center());
    QCOMPARE(int(f.viewModel().notes().size()), before + 1);
    QCOMPARE(f.viewModel().notes().first().title, title);
    QCOMPARE(f.viewModel().selectedNoteID(), std::optional<QUuid>(f.viewModel().notes().first().id));
    // Deleting the note on display must switch the editor to the empty state with no other call.
    QVERIFY(f.editor->isShowingEmptyState()); // the editor keeps its own id

    // A note deleted while shown turns the editor into the empty state.
    f.editor->setNoteID(f.notes[0].id);
    QVERIFY(!f.editor->isShowingEmptyState());
    f.viewModel().deleteNote(f.notes[0].id);
    QVERIFY(f.editor->isShowingEmptyState());
}

void TestComputationalEditorView::eachNoteKeepsItsPlace_data()
{
    QTest::addColumn<QString>("back"); // how the first note comes back after the second was typed into
    QTest::addColumn<int>("lines");
    QTest::newRow("the same editor (the studio's)") << "same" << 60;
    QTest::newRow("another editor, smaller (the drawer's)") << "other" << 60;
    QTest::newRow("a sticky closed and opened again") << "again" << 60;
    QTest::newRow("changed elsewhere meanwhile") << "elsewhere" << 60;
    QTest::newRow("shown meanwhile in an editor left untouched") << "bystander" << 60;
    // 25,000 lines takes the editor's path for a text loaded in parts, hence the isLoading waits
    // below.
    QTest::newRow("25,000 lines, put in a part at a time") << "same" << 25000;
}

void TestComputationalEditorView::eachNoteKeepsItsPlace()
{
    QFETCH(QString, back);
    QFETCH(int, lines);
    QString first;
    for (int i = 0; i < lines; ++i)
        first += QStringLiteral("%1 * 2\n").arg(i);
    const QString second = QStringLiteral("# Salary\n20% of 3400");
    EditorFixture f({first, second});
    std::unique_ptr<ComputationalEditorView> sticky;
    const auto openSticky = [&](int width) {
        sticky = std::make_unique<ComputationalEditorView>(&f.viewModel(), f.notes[0].id, true, false);
        sticky->resize(width, 300);
        sticky->show();
    };
    // In "again", the studio editor moves away first, so only the sticky holds note 0 while the
    // place is saved.
    if (back == "again")
        f.editor->setNoteID(f.notes[1].id);
    if (back == "again" || back == "bystander")
        openSticky(340);
    SynchronizedComputationalTextView *text = (back == "again" ? sticky.get() : f.editor.get())->textView();
    QTRY_VERIFY(!text->isLoading());
    // The user selects "* 2" ten lines from the end, with the view scrolled past it.
    const qsizetype at = first.indexOf(QStringLiteral("%1 * 2").arg(lines - 10)) + QString::number(lines - 10).size() + 1;
    QTextCursor cursor(text->document());
    cursor.setPosition(text->documentPosition(at));
    cursor.setPosition(text->documentPosition(at + 3), QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    // 7 px further down, so the saved top is not just the scroll value the selection produced on
    // its own.
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->value() + 7);
    text->setFocus();
    const SynchronizedComputationalTextView::Place left = text->place();
    // Leaving note 0 stores its place, either by closing the sticky or by switching the studio
    // editor to note 1.
    back == "again" ? sticky.reset() : f.editor->setNoteID(f.notes[1].id);

    // The second note, opened for the first time, starts at its end and its top.
    QCOMPARE(f.text().textPosition(f.text().textCursor().position()), second.size());
    // A note never opened before starts with the caret at its end and the view at its top. The
    // Ctrl+Home and "q" that follow confirm the keys reach note 1.
    QCOMPARE(f.text().verticalScrollBar()->value(), 0);
    QTest::keyClick(&f.text(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&f.text(), 'q');
    QCOMPARE(f.stored(1).content, "q" + second);

    // "x = 1\n" is 6 characters. Prepending it elsewhere must shift the saved anchor, position and
    // top by exactly 6.
    const qsizetype moved = back == "elsewhere" ? 6 : 0;
    if (moved)
        f.viewModel().updateNoteContent(f.notes[0].id, QStringLiteral("x = 1\n") + first);
    // The editor the user did not work in leaves the note last.
    if (back == "bystander")
        sticky.reset();
    // Note 0 comes back in a sticky for "other" and "again", and in the studio editor for the
    // other cases.
    back == "other" || back == "again" ? openSticky(back == "other" ? 380 : 340) : f.editor->setNoteID(f.notes[0].id);
    text = (sticky ? sticky.get() : f.editor.get())->textView();
    QTRY_VERIFY(!text->isLoading());
    const SynchronizedComputationalTextView::Place found = text->place();
    // All three parts of the place are note-text offsets, compared after allowing for the shift.
    QVERIFY(found.anchor == left.anchor + moved && found.position == left.position + moved && found.top == left.top + moved);
    QTest::keyClick(text, 'w');
    QCOMPARE(f.stored(0).content.split('\n').at(lines - 10 + (moved ? 1 : 0)), QStringLiteral("%1 w").arg(lines - 10));
}

void TestComputationalEditorView::eachNoteKeepsItsUndoHistory_data()
{
    QTest::addColumn<QString>("between"); // what happens after typing into the first note
    QTest::newRow("another note shown and this one again") << "switch";
    QTest::newRow("the font size changed") << "font";
    QTest::newRow("changed elsewhere while another note showed") << "elsewhere";
}

void TestComputationalEditorView::eachNoteKeepsItsUndoHistory()
{
    QFETCH(QString, between);
    EditorFixture f({QStringLiteral("first"), QStringLiteral("first")});
    f.moveCaretTo(5);
    QTest::keyClicks(&f.text(), QStringLiteral(" typed"));
    // The states Ctrl+Z must walk through after the typing. The loop adds one more "first" to
    // check that undoing past the start leaves the note as it is.
    QStringList undone{QStringLiteral("first")};
    if (between == "font") {
        f.viewModel().updateConfig([](ZulConfig &config) { config.fontSize = 18; });
    } else {
        // The other note, of the same text, has nothing to undo.
        f.editor->setNoteID(f.notes[1].id);
        // Note 1 has the same text as note 0 but none of its history, so Ctrl+Z must change
        // nothing.
        QTest::keyClick(&f.text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.stored(1).content, QStringLiteral("first"));
        if (between == "elsewhere") {
            f.viewModel().updateNoteContent(f.notes[0].id, QStringLiteral("from elsewhere"));
            undone.prepend(QStringLiteral("first typed"));
        }
        f.editor->setNoteID(f.notes[0].id);
    }
    // For "elsewhere", the first undo must take back the outside change and give back "first
    // typed". Then " typed" goes as one step, and a last undo changes nothing.
    for (const QString &expected : std::as_const(undone) + QStringList{QStringLiteral("first")}) {
        QTest::keyClick(&f.text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.stored(0).content, expected);
    }
}

void TestComputationalEditorView::undoPutsTheCaretWhereTheChangeWas_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo"); // "keys": Ctrl+Z; "menu": the text's menu, opened with Shift+F10
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("a task ticked in the gutter") << "tick" << "keys" << 28 << 4;
    QTest::newRow("the note edited in its sticky") << "sticky" << "keys" << 29 << 16;
    QTest::newRow("a tick undone from the menu") << "tick" << "menu" << 28 << 4;
}

void TestComputationalEditorView::undoPutsTheCaretWhereTheChangeWas()
{
    QFETCH(QString, change);
    QFETCH(QString, undo);
    QFETCH(int, line);
    QFETCH(int, column);
    const QString note = QStringLiteral("x = 1\n").repeated(28) + "- [ ] pay rent\n- [ ] file taxes\n"
                         + QStringLiteral("y = 2\n").repeated(18);
    EditorFixture f({note});
    // Applied before the menu row presses Shift+F10 in the text.
    VeskContextMenuKey::applyApplicationWide();
    // Waits until the window is active, because focus, key events and the popup menu depend on it.
    QVERIFY(QTest::qWaitForWindowActive(f.editor.get()));
    f.text().setFocus();
    f.text().verticalScrollBar()->setValue(int(f.editor->metrics()->top(26)));
    f.moveCaretTo(6 * 27);
    const int scroll = f.text().verticalScrollBar()->value();
    QVERIFY(scroll > 0);

    // A second editor on the same note, so a change typed into it is not typed into the studio
    // editor.
    ComputationalEditorView sticky(&f.viewModel(), f.notes[0].id, true, false);
    if (change == "tick") {
        f.click(f.editor->resultGutter(), f.rowFor(28).value().chip.center());
    } else {
        QTextCursor cursor(sticky.textView()->document());
        cursor.setPosition(sticky.textView()->documentPosition(note.indexOf(QStringLiteral("taxes")) + 5));
        sticky.textView()->setTextCursor(cursor);
        QTest::keyClick(sticky.textView(), Qt::Key_Exclam, Qt::ShiftModifier, '!');
    }
    if (undo == "keys") {
        QTest::keyClick(&f.text(), Qt::Key_Z, Qt::ControlModifier);
    } else {
        // The first action of the popup menu must be Undo. Triggering it must act like Ctrl+Z: the
        // note is restored, the caret moves to the change and the scroll stays as it was.
        QTest::keyClick(&f.text(), Qt::Key_F10, Qt::ShiftModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("Undo"));
        menu->actions().constFirst()->trigger();
    }
    QCOMPARE(f.stored().content, note);
    settle();
    QCOMPARE(f.text().textPosition(f.text().textCursor().position()),
             ComputationalNoteEngine::splitLines(note).value(line).start + column);
    QCOMPARE(f.text().verticalScrollBar()->value(), scroll);
}

void TestComputationalEditorView::changesFromElsewhereJoinTheUndoHistory()
{
    EditorFixture f({budgetNote});
    f.moveCaretTo(budgetNote.indexOf(QStringLiteral("340.5")) + 5);
    QTest::keyClicks(&f.text(), QStringLiteral(" + 9"));
    const int caret = f.text().textCursor().position();
    // steps holds the states after each undoable change, oldest first: the original, then the note
    // after the typed " + 9".
    QStringList steps = {budgetNote, f.stored().content};
    // A task ticked in the gutter, then a key typed into another editor of
    // the note: each joins the history, and the caret keeps its place.
    settle();
    // The tick made in the gutter joins the history as a step of its own.
    f.click(f.editor->resultGutter(), f.rowFor(4).value().chip.center());
    steps << f.stored().content;
    ComputationalEditorView other(&f.viewModel(), f.notes[0].id, true, false);
    other.textView()->moveCursor(QTextCursor::End);
    QTest::keyClick(other.textView(), Qt::Key_Exclam, Qt::ShiftModifier, '!');
    // The "!" typed into the other editor appears in this editor's text, and this editor's caret
    // keeps its place.
    QCOMPARE(f.text().noteText(), QString(steps[1]).replace("- [ ] pay rent", "- [x] pay rent") + '!');
    QCOMPARE(f.text().textCursor().position(), caret);
    // Undo takes each back in turn, the typing last; Redo brings all back.
    const QString all = f.text().noteText();
    // There are three undos: the first drops the "!", the second the tick, and the third the whole
    // " + 9" typing at once.
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        QTest::keyClick(&f.text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.stored().content, steps[i]);
    }
    // Three redos, one per undo, must bring the text back to the state before undoing, "!"
    // included.
    for (qsizetype i = 0; i < steps.size(); ++i)
        QTest::keyClick(&f.text(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.stored().content, all);
}

void TestComputationalEditorView::findBarFindsWithTheKeyboard_data()
{
    // In "price = 150\n7 * 2\nprice * 150\n150 + 1", the caret at 3.
    QTest::addColumn<VeskLanguage>("language");
    // Matches for "150" start at 8, 26 and 30. Those for "Price", found regardless of case, start
    // at 0 and 18. Starting from 3, the first match after the caret is at 8, or at 18 for "Price".
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("moves"); // '>' Enter, '<' Shift+Enter, 't' Tab
    QTest::addColumn<int>("found");     // where the selected match starts; -1: none
    QTest::addColumn<QString>("count");
    const VeskLanguage en = VeskLanguage::en;
    const VeskLanguage tr = VeskLanguage::tr;
    // ">>>" goes 26, 30, then wraps to 8. "<<" on "Price" goes back to 0, then wraps to 18.
    QTest::newRow("typing finds the first after the caret") << en << "150" << "" << 8 << "1 of 3";
    QTest::newRow("Enter goes on and wraps around") << en << "150" << ">>>" << 8 << "1 of 3";
    QTest::newRow("Shift+Enter goes back and wraps") << en << "Price" << "<<" << 18 << "2 of 2";
    QTest::newRow("Turkish") << tr << "150" << ">" << 26 << "2 / 3";
    // Tab takes focus off the field. Escape sent from there must still close the bar and keep the
    // match at 8.
    QTest::newRow("Escape on a button of the bar") << en << "150" << "t" << 8 << "1 of 3";
    QTest::newRow("nothing found") << en << "999" << ">" << -1 << "No matches";
    QTest::newRow("nothing found, Turkish") << tr << "999" << "" << -1 << "Eşleşme yok";
}

void TestComputationalEditorView::findBarFindsWithTheKeyboard()
{
    QFETCH(VeskLanguage, language);
    QFETCH(QString, term);
    QFETCH(QString, moves);
    QFETCH(int, found);
    QFETCH(QString, count);
    const QString note = QStringLiteral("price = 150\n7 * 2\nprice * 150\n150 + 1");
    EditorFixture f({note});
    f.viewModel().setLanguage(language);
    QVERIFY(QTest::qWaitForWindowActive(f.editor.get()));
    f.text().setFocus();
    f.moveCaretTo(3);
    QWindow *window = f.editor->windowHandle();
    // Keys go to the window, not a widget, so shortcuts and focus decide who receives them, as
    // with a real keyboard.
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ZulEditorFindBar *bar = f.editor->findBar();
    QVERIFY(bar);
    QCOMPARE(QApplication::focusWidget(), bar->field());
    // Above the text, the numbers and the results alike.
    QVERIFY(bar->isVisible() && bar->geometry().bottom() < f.text().mapTo(f.editor.get(), QPoint(0, 0)).y());
    // toLatin1 turns each character of the term into its key code. The typed term must leave the
    // note unchanged.
    for (const QChar c : term)
        QTest::keyClick(window, c.toLatin1());
    for (const QChar move : moves) {
        if (move == QLatin1Char('t'))
            QTest::keyClick(window, Qt::Key_Tab);
        else
            QTest::keyClick(window, Qt::Key_Return, move == QLatin1Char('<') ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QCOMPARE(bar->countLabel()->text(), count);
    QCOMPARE(f.stored().content, note);
    // The term stands readable in its field: light ink on the dark glass,
    // with the look the application gives its menus in place.
    VeskGlassMenu::applyApplicationWide(VeskProductPalette::deepIndigo);
    // Counts pixels in the field's image: more than 10 light ones (gray above 170) stand for the
    // term's ink, and dark ones (gray below 90) must cover over half the field.
    const QImage field = bar->field()->grab().toImage();
    int light = 0, dark = 0;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            light += qGray(field.pixel(x, y)) > 170, dark += qGray(field.pixel(x, y)) < 90;
    QVERIFY2(light > 10 && dark > field.width() * field.height() / 2,
             qPrintable(QString("%1 light, %2 dark").arg(light).arg(dark)));

    // Escape hands the keyboard back: at the match, or where it was.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), &f.text());
    const QTextCursor cursor = f.text().textCursor();
    // With a match, the selection covers it exactly. With no match, the caret is back at 3 with
    // nothing selected.
    QCOMPARE(f.text().textPosition(cursor.selectionStart()), found < 0 ? 3 : found);
    QCOMPARE(f.text().textPosition(cursor.selectionEnd()), found < 0 ? 3 : found + term.size());
}

QTEST_MAIN(TestComputationalEditorView)
#include "tst_computationaleditorview.moc"

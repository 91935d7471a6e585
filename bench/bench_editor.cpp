// The editor as a person feels it: one key typed into a note, from the key
// event to the repainted result column (text view, view model, evaluation
// and both side columns included), and one scroll step through a very long
// note (only the rows on screen may be laid out and painted), and the key
// again in the whole studio window while the sidebar searches a large
// collection, and a letter typed into that search with the edge drawer
// open. Each key and each step is timed on its own; the median is reported
// as median_ms.
#include "App/ZulAllocatorPolicy.h"
#include "BenchProfile.h"
#include "VeskKit/System/VeskGlobalHotkeyManager.h"
#include "ViewModels/ZulStudioViewModel.h"
#include "Views/ComputationalEditorView.h"
#include "Views/EdgeDrawerController.h"
#include "Views/FloatingStickyNoteController.h"
#include "Views/MainZulStudioView.h"
#include "Views/ZulNoteListModel.h"
#include "Views/ZulSidebarView.h"
#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulResultGutter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <time.h>
#include <vector>

namespace {

QApplication *application()
{
    static int argc = 1;
    static char name[] = "bench_editor";
    static char *argv[] = {name, nullptr};
    static QTemporaryDir home;
    static QApplication *app = [] {
        // Typing memory is measured under the application's own policy.
        applyLongTextAllocatorPolicy();
        // Nothing here may touch the real home folder.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// A realistic note of about `size` characters: headings, sums, variables,
// tasks and prose.
QString sampleNote(qsizetype size)
{
    return BenchProfile::longNote(size);
}

// The value below which `fraction` of the values lie (the nearest rank).
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Editor
{
    QTemporaryDir folder;
    std::unique_ptr<ZulStudioViewModel> viewModel;
    std::unique_ptr<ComputationalEditorView> view;

    explicit Editor(const QString &content)
    {
        application();
        viewModel = std::make_unique<ZulStudioViewModel>(ZulStorageService(folder.path()));
        const ZulNote note = viewModel->createNote(QStringLiteral("Bench"), content, ZulNoteTint::indigo, false, false);
        view = std::make_unique<ComputationalEditorView>(viewModel.get(), note.id, false, true);
        view->resize(1180, 740);
        view->show();
        settle();
    }
};

// Counts the paints of one widget, so a measurement can stop the moment the
// result column has been drawn anew.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;
    // When it first painted, by this clock, if started.
    QElapsedTimer clock;
    double firstPaintMs = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (++paints == 1 && clock.isValid())
                firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
        }
        return false;
    }
};

// Runs the event loop, as the application would, until the widget counted
// has painted once more (or a second has gone by).
void untilPainted(PaintCounter &counter)
{
    const int before = counter.paints;
    QElapsedTimer limit;
    limit.start();
    while (counter.paints == before && limit.elapsed() < 1000)
        QCoreApplication::processEvents();
}

void sendKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// One key per iteration into `text`, a digit and Backspace in turn so the
// note keeps its length, each timed until `gutter` has painted anew; the
// median, the 90th percentile and the slowest key go to median_ms, p90_ms
// and max_ms.
void typeAndTime(benchmark::State &state, SynchronizedComputationalTextView *text, QWidget *gutter)
{
    PaintCounter gutterPaints(gutter);
    std::vector<double> times;
    bool typeDigit = true;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        if (typeDigit)
            sendKey(text, Qt::Key_7, QStringLiteral("7"));
        else
            sendKey(text, Qt::Key_Backspace, QString());
        untilPainted(gutterPaints);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        typeDigit = !typeDigit;
        settle();
    }
    state.counters["median_ms"] = median(times);
    state.counters["p90_ms"] = percentile(times, 0.9);
    state.counters["max_ms"] = percentile(times, 1.0);
}

// typeAndTime at the end of the note the studio shows, with the sidebar's
// row count beside the figures.
void typeIntoStudio(benchmark::State &state, MainZulStudioView &studio)
{
    settle();
    auto *editor = qobject_cast<ComputationalEditorView *>(studio.editor());
    SynchronizedComputationalTextView *text = editor->textView();
    text->moveCursor(QTextCursor::End);
    text->setFocus();
    settle();

    typeAndTime(state, text, editor->resultGutter());
    state.counters["listed"] = double(studio.sidebar()->noteListModel()->rowCount());
}

// Typing into a note just under the length above which evaluation waits for
// a pause: every key is evaluated at once.
void BM_EditorTypeOneCharacter(benchmark::State &state)
{
    Editor editor(sampleNote(3999));
    SynchronizedComputationalTextView *text = editor.view->textView();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(text->documentPosition(1800));
    text->setTextCursor(cursor);
    text->setFocus();
    settle();

    typeAndTime(state, text, editor.view->resultGutter());
    state.counters["rows"] = double(editor.view->resultGutter()->visibleRows().size());
}
BENCHMARK(BM_EditorTypeOneCharacter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// The same keystroke in the whole studio window (sidebar beside the editor)
// over 1,000 notes on disk, one of them of 2 MB, typed into a small note;
// with the argument 1 a search term stands in the sidebar's field, which
// the 2 MB note does not contain, with 0 the field is empty.
void BM_StudioTypeWhileSearching(benchmark::State &state)
{
    application();
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ZulNote> notes;
    for (int index = 0; index < 1000; ++index) {
        const QDateTime written = now.addSecs(-60 * (index + 1));
        notes.append(ZulNote(QUuid::createUuid(), QStringLiteral("Note %1").arg(index), sampleNote(400),
                             ZulNoteTint::indigo, false, false, false, std::nullopt, {QStringLiteral("work")},
                             written, written));
    }
    notes[500].content = sampleNote(2 << 20);
    const QUuid longNote = notes[500].id;
    notes[10].title = QStringLiteral("Groceries");
    notes[10].content = QStringLiteral("milk = 2.5\nbread = 3\nmilk + bread\n");
    const QUuid smallNote = notes[10].id;
    if (!ZulStorageService(folder.path()).saveNotes(notes))
        state.SkipWithError("could not write the notes");

    ZulStudioViewModel viewModel{ZulStorageService(folder.path())};
    MainZulStudioView studio(viewModel, QColor(0x7CA4FF), [](ZulStudioViewModel &model, const QUuid &id, QWidget *parent) {
        return new ComputationalEditorView(&model, id, false, true, parent);
    });
    studio.resize(1180, 740);
    studio.show();
    viewModel.setSelectedNoteID(smallNote);
    if (state.range(0) == 1)
        viewModel.setSearchText(QStringLiteral("grocer"));
    // The long note's evaluation runs off the main thread at start-up.
    for (int i = 0; i < 12000 && viewModel.evaluation(longNote).lines.isEmpty(); ++i) {
        QThread::msleep(10);
        settle();
    }
    typeIntoStudio(state, studio);
}
BENCHMARK(BM_StudioTypeWhileSearching)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// One scroll step (a wheel notch of three rows) through a 1 MiB note,
// including the repaint of the text and both side columns.
void BM_EditorScrollLargeNote(benchmark::State &state)
{
    Editor editor(sampleNote(1 << 20));
    // Wait for the evaluation that runs off the main thread for long notes.
    for (int i = 0; i < 400 && editor.view->resultGutter()->summary().lines.isEmpty(); ++i) {
        QThread::msleep(10);
        settle();
    }
    SynchronizedComputationalTextView *text = editor.view->textView();
    QScrollBar *bar = text->verticalScrollBar();
    const int step = bar->singleStep() * 3;
    PaintCounter gutterPaints(editor.view->resultGutter());
    std::vector<double> times;
    QElapsedTimer timer;
    int position = bar->maximum() / 3;
    for (auto _ : state) {
        position += step;
        if (position > bar->maximum())
            position = 0;
        timer.start();
        bar->setValue(position);
        untilPainted(gutterPaints);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        settle();
    }
    state.counters["median_ms"] = median(times);
    state.counters["rows"] = double(editor.view->resultGutter()->visibleRows().size());
    state.counters["lines"] = double(text->document()->blockCount());
}
BENCHMARK(BM_EditorScrollLargeNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The studio over `notes` notes on disk (profiles of 5 to 40 mixed lines),
// with the edge drawer open on another note than the one typed into (the
// fourth, a small one) and the second note floating as a sticky panel.
struct StudioAtScale
{
    QTemporaryDir folder;
    QUuid typedNote;
    bool written = false;
    std::unique_ptr<ZulStudioViewModel> viewModel;
    std::unique_ptr<MainZulStudioView> studio;

    explicit StudioAtScale(int count)
    {
        application();
        QList<ZulNote> notes = BenchProfile::mixedCollection(count);
        notes[3].title = QStringLiteral("Groceries");
        notes[3].content = QStringLiteral("milk = 2.5\nbread = 3\nmilk + bread\n");
        typedNote = notes[3].id;
        const QUuid drawerNote = notes[0].id;
        notes[1].isFloatingSticky = true;
        written = BenchProfile::write(folder.path(), notes);

        ZulStudioEnvironment environment;
        environment.makeHotkeyManager = [] { return std::unique_ptr<VeskGlobalHotkeyManager>(); };
        environment.makeEdgeDrawerController = [](ZulStudioViewModel &model) {
            return std::make_unique<EdgeDrawerController>(model);
        };
        environment.makeStickyController = [](ZulStudioViewModel &model) {
            return std::make_unique<FloatingStickyNoteController>(model);
        };
        viewModel = std::make_unique<ZulStudioViewModel>(ZulStorageService(folder.path()), environment);
        studio = std::make_unique<MainZulStudioView>(
            *viewModel, QColor(0x7CA4FF), [](ZulStudioViewModel &model, const QUuid &id, QWidget *parent) {
                return new ComputationalEditorView(&model, id, false, true, parent);
            });
        studio->resize(1180, 740);
        studio->show();
        // The sticky floats up a moment after start-up.
        QElapsedTimer started;
        started.start();
        while (started.elapsed() < 600)
            settle();
        viewModel->setSelectedNoteID(drawerNote);
        viewModel->toggleEdgeDrawer();
        settle();
        viewModel->setSelectedNoteID(typedNote);
    }
};

// The keystroke of BM_StudioTypeWhileSearching in the StudioAtScale of
// `range(0)` notes; with `range(1)` 1 a search term stands in the sidebar's
// field.
void BM_StudioTypeAtScale(benchmark::State &state)
{
    StudioAtScale scale(int(state.range(0)));
    if (!scale.written)
        state.SkipWithError("could not write the notes");
    if (state.range(1) == 1)
        scale.viewModel->setSearchText(QStringLiteral("grocer"));
    typeIntoStudio(state, *scale.studio);
    state.counters["drawer_open"] = scale.viewModel->isEdgeDrawerOpen() ? 1 : 0;
    state.counters["stickies"] = double(scale.viewModel->activeStickyCount());
}
BENCHMARK(BM_StudioTypeAtScale)
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// This thread's processor time, in milliseconds.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// What the main thread did from an act on until it had nothing to do for a
// tenth of a second: its processor time, and its longest stretch away from
// the event loop (the act itself, or one turn of the loop), which is the
// longest a key pressed meanwhile waits.
struct MainThreadWork
{
    double busyMs = 0;
    double longestMs = 0;
};

// Does `act`, then runs the event loop until the main thread has had
// nothing to do for a tenth of a second (or `limitMs` went by).
MainThreadWork workUntilIdle(const std::function<void()> &act, double limitMs)
{
    MainThreadWork work;
    const double start = threadMilliseconds();
    QElapsedTimer stretch;
    stretch.start();
    act();
    work.longestMs = double(stretch.nsecsElapsed()) / 1e6;
    QElapsedTimer wall;
    wall.start();
    qint64 lastBusy = 0;
    while (wall.elapsed() - lastBusy < 100 && wall.elapsed() < limitMs) {
        const double before = threadMilliseconds();
        stretch.start();
        QCoreApplication::processEvents();
        work.longestMs = std::max(work.longestMs, double(stretch.nsecsElapsed()) / 1e6);
        if (threadMilliseconds() - before > 0.2)
            lastBusy = wall.elapsed();
        else
            QThread::msleep(1);
    }
    work.busyMs = threadMilliseconds() - start;
    return work;
}

double busyUntilIdle(const std::function<void()> &act, double limitMs)
{
    return workUntilIdle(act, limitMs).busyMs;
}

// One letter typed into the sidebar's search field of the StudioAtScale of
// `range(0)` notes, matching most notes (the letter "c", in nine of ten), then
// Backspace: the main thread's processor time from the key until it has
// nothing more to do is the iteration time for the letter; clear_ms is the
// median of Backspace, which lists every note again.
void BM_DrawerSearchLetterAtScale(benchmark::State &state)
{
    StudioAtScale scale(int(state.range(0)));
    if (!scale.written)
        state.SkipWithError("could not write the notes");
    QLineEdit *field = scale.studio->sidebar()->searchField();
    field->setFocus();
    busyUntilIdle([] {}, 60000);
    std::vector<double> letters;
    std::vector<double> clears;
    for (auto _ : state) {
        letters.push_back(busyUntilIdle([field] { sendKey(field, Qt::Key_C, QStringLiteral("c")); }, 900000));
        state.SetIterationTime(letters.back() / 1000);
        state.counters["listed"] = double(ZulNoteListModel::of(*scale.viewModel).rowCount());
        state.PauseTiming();
        clears.push_back(busyUntilIdle([field] { sendKey(field, Qt::Key_Backspace, QString()); }, 900000));
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(letters);
    state.counters["clear_ms"] = median(clears);
    state.counters["drawer_open"] = scale.viewModel->isEdgeDrawerOpen() ? 1 : 0;
}
BENCHMARK(BM_DrawerSearchLetterAtScale)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Waits, running the event loop, until the long note's evaluation (done off
// the main thread) is in, at most `ms`.
void untilEvaluated(ZulStudioViewModel &model, const QUuid &id, int ms)
{
    QElapsedTimer limit;
    limit.start();
    while (model.evaluation(id).lines.isEmpty() && limit.elapsed() < ms) {
        QThread::msleep(5);
        settle();
    }
}

// Opening a note of `content` in a new editor, which takes the keyboard when
// `focused`: from making the editor to the end of the first paint of its text.
// With `watchAfter`, busy_ms is the main thread's processor time from then
// until it has nothing more to do (at most 30 s), longest_ms its longest
// stretch away from the event loop then.
void openNote(benchmark::State &state, const QString &content, bool focused, bool watchAfter = false)
{
    application();
    QTemporaryDir folder;
    ZulStudioViewModel model(ZulStorageService(folder.path()));
    const ZulNote note = model.createNote(QStringLiteral("Log"), content, ZulNoteTint::indigo, false, false);
    untilEvaluated(model, note.id, 60000);
    std::vector<double> busy;
    std::vector<double> longest;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        auto view = std::make_unique<ComputationalEditorView>(&model, note.id, false, true);
        PaintCounter textPaints(view->textView()->viewport());
        view->resize(1180, 740);
        view->show();
        if (focused) {
            view->activateWindow();
            view->textView()->setFocus();
        }
        untilPainted(textPaints);
        if (focused)
            settle();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        if (watchAfter) {
            const MainThreadWork after = workUntilIdle([] {}, 30000);
            busy.push_back(after.busyMs);
            longest.push_back(after.longestMs);
        }
        view.reset();
        settle();
        state.ResumeTiming();
    }
    if (watchAfter) {
        state.counters["busy_ms"] = median(busy);
        state.counters["longest_ms"] = percentile(longest, 1.0);
    }
}

// Opening a 5 MiB note.
void BM_EditorOpenHugeNote(benchmark::State &state)
{
    openNote(state, BenchProfile::longNote(5 << 20), false);
}
BENCHMARK(BM_EditorOpenHugeNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A large note (of 5 MiB unless told) and a small one, and an editor
// showing the large one.
struct HugeAndSmallNote
{
    QTemporaryDir folder;
    ZulStudioViewModel model{ZulStorageService(folder.path())};
    ZulNote huge;
    ZulNote small = model.createNote(QStringLiteral("Sums"), QStringLiteral("12 + 30\nsum"), ZulNoteTint::amber, false,
                                     false);
    std::unique_ptr<ComputationalEditorView> view;

    explicit HugeAndSmallNote(const QString &content = BenchProfile::longNote(5 << 20))
        : huge(model.createNote(QStringLiteral("Log"), content, ZulNoteTint::indigo, false, false))
    {
        untilEvaluated(model, huge.id, 20000);
        view = std::make_unique<ComputationalEditorView>(&model, huge.id, false, true);
        view->resize(1180, 740);
        view->show();
    }

    // The editor shows the large note loaded whole, as a note open for a while is.
    void showHuge()
    {
        view->setNoteID(huge.id);
        while (view->textView()->isLoading())
            QCoreApplication::processEvents();
        settle();
    }
};

// Leaving a large note of `content` for a small one in the same editor: from
// the switch to the end of the first paint of the small note.
void leaveNote(benchmark::State &state, const QString &content)
{
    application();
    HugeAndSmallNote notes(content);
    ComputationalEditorView &view = *notes.view;
    const ZulNote &small = notes.small;
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        notes.showHuge();
        PaintCounter textPaints(view.textView()->viewport());
        state.ResumeTiming();
        timer.start();
        view.setNoteID(small.id);
        untilPainted(textPaints);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// Leaving a 5 MiB note.
void BM_EditorLeaveHugeNote(benchmark::State &state)
{
    leaveNote(state, BenchProfile::longNote(5 << 20));
}
BENCHMARK(BM_EditorLeaveHugeNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Coming back to a 5 MiB note left with the caret nine tenths of the way
// down and the view there: from the switch back to the end of the first
// paint of the note where it was left.
void BM_EditorReturnToHugeNote(benchmark::State &state)
{
    application();
    HugeAndSmallNote notes;
    ComputationalEditorView &view = *notes.view;
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        notes.showHuge();
        SynchronizedComputationalTextView *text = view.textView();
        text->setFocus();
        QTextCursor deep(text->document());
        deep.setPosition(text->document()->characterCount() * 9 / 10);
        text->setTextCursor(deep);
        settle();
        view.setNoteID(notes.small.id);
        settle();
        PaintCounter textPaints(text->viewport());
        state.ResumeTiming();
        timer.start();
        view.setNoteID(notes.huge.id);
        untilPainted(textPaints);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_EditorReturnToHugeNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening a note of one line of `range(0)` characters in an editor that
// takes the keyboard, with the caret at the end of the line, far below what
// is seen.
void BM_EditorOpenHugeLine(benchmark::State &state)
{
    openNote(state, QStringLiteral("12 + 3 words ").repeated(state.range(0) / 13), true);
}
BENCHMARK(BM_EditorOpenHugeLine)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Leaving the 100,000-character line ("1+1+…"): with `range(0)` 0 for a
// small note in the same editor (as leaveNote); with 1 for the line after
// it, by Ctrl+End from the start of a note just opened, to the end of the
// text's repaint.
void BM_EditorLeaveLongLine(benchmark::State &state)
{
    const QString line = BenchProfile::longSumLine(100000);
    if (state.range(0) == 0) {
        leaveNote(state, line);
        return;
    }
    application();
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>(line + QStringLiteral("\nsum"));
        SynchronizedComputationalTextView *text = editor->view->textView();
        text->moveCursor(QTextCursor::Start);
        text->setFocus();
        settle();
        PaintCounter textPaints(text->viewport());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::sendEvent(text, &press);
        untilPainted(textPaints);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        if (text->textCursor().blockNumber() != 1)
            state.SkipWithError("the caret did not leave the line");
        editor.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorLeaveLongLine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// 6 MiB of base64 opened in a new editor (as openNote, watched after): with
// `range(0)` 0 over 3,000 lines, with 1 as one line, with 2 as one line of
// "1+1+…", which has no letter.
void BM_EditorOpenOneLineNote(benchmark::State &state)
{
    constexpr qsizetype size = 6 << 20;
    QString content = state.range(0) == 2 ? BenchProfile::longSumLine(size) : BenchProfile::base64Line(size);
    if (state.range(0) == 0) {
        for (qsizetype at = size / 3000; at < content.size(); at += size / 3000)
            content[at] = QLatin1Char('\n');
    }
    openNote(state, content, false, true);
}
BENCHMARK(BM_EditorOpenOneLineNote)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A paste of 1 MiB at the end of a note: with `range(0)` 0 of note lines,
// with 1 of one line of base64; with `range(1)` 0 into a small note, with 1
// into one of 5 MiB (loaded whole). The iteration time is the main
// thread's longest stretch away from the event loop, from the paste until it
// has nothing more to do; busy_ms its processor time in that while.
void BM_EditorPasteHugeText(benchmark::State &state)
{
    application();
    const QString pasted = state.range(0) == 0 ? BenchProfile::longNote(1 << 20) : BenchProfile::base64Line(1 << 20);
    std::vector<double> busy;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>(state.range(1) == 1 ? BenchProfile::longNote(5 << 20)
                                                                   : QStringLiteral("price = 12\nprice * 3\n"));
        while (editor->view->textView()->isLoading())
            QCoreApplication::processEvents();
        SynchronizedComputationalTextView *text = editor->view->textView();
        text->moveCursor(QTextCursor::End);
        text->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        settle();
        state.ResumeTiming();
        const MainThreadWork work = workUntilIdle([text] { text->paste(); }, 30000);
        state.SetIterationTime(work.longestMs / 1000);
        busy.push_back(work.busyMs);
        state.PauseTiming();
        if (editor->viewModel->note(editor->view->noteID())->content.size() < pasted.size())
            state.SkipWithError("the paste did not arrive");
        editor.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["busy_ms"] = median(busy);
}
BENCHMARK(BM_EditorPasteHugeText)->Args({0,0})->Args({1,0})->Args({0,1})->Args({1,1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Font steps (one point up, then down, in turn) with a 5 MiB note in the
// studio's editor and in the drawer's, hidden after it showed the note. The
// iteration time runs from the step to the end of the studio text's first
// repaint; longest_ms is the main thread's longest stretch away from the
// event loop (the step itself, or one turn of the loop) until it has nothing
// more to do, rss_growth_MiB the resident memory after the steps and a pause
// against before them.
void BM_EditorFontStepHugeNoteMemory(benchmark::State &state)
{
    application();
    QTemporaryDir folder;
    ZulStudioViewModel model(ZulStorageService(folder.path()));
    const ZulNote note = model.createNote(QStringLiteral("Log"), BenchProfile::longNote(5 << 20), ZulNoteTint::indigo,
                                          false, false);
    untilEvaluated(model, note.id, 20000);
    ComputationalEditorView studio(&model, note.id, false, true);
    studio.resize(1180, 740);
    studio.show();
    ComputationalEditorView drawer(&model, note.id, true, false);
    drawer.resize(420, 700);
    drawer.show();
    while (studio.textView()->isLoading() || drawer.textView()->isLoading())
        QCoreApplication::processEvents();
    drawer.hide();
    // Somewhere in the middle, as a person reading the note is.
    QTextCursor cursor = studio.textView()->textCursor();
    cursor.setPosition(studio.textView()->documentPosition(model.note(note.id)->content.size() / 2));
    studio.textView()->setTextCursor(cursor);
    workUntilIdle([] {}, 30000);
    const double startSize = model.config().fontSize;
    const qint64 before = BenchProfile::residentKilobytes();
    std::vector<double> longest;
    bool up = true;
    for (auto _ : state) {
        PaintCounter textPaints(studio.textView()->viewport());
        textPaints.clock.start();
        const double size = up ? startSize + 1 : startSize;
        const MainThreadWork work =
            workUntilIdle([&model, size] { model.updateConfig([size](ZulConfig &config) { config.fontSize = size; }); },
                          30000);
        if (textPaints.paints == 0)
            state.SkipWithError("the text was not painted again");
        state.SetIterationTime(textPaints.firstPaintMs / 1000);
        longest.push_back(work.longestMs);
        up = !up;
    }
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    state.counters["longest_ms"] = median(longest);
    state.counters["rss_before_MiB"] = double(before) / 1024;
    state.counters["rss_growth_MiB"] = double(BenchProfile::residentKilobytes() - before) / 1024;
}
BENCHMARK(BM_EditorFontStepHugeNoteMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// Typing at about seven keys a second into a line in the middle of a note
// of `range(0)` characters: the main thread's time per key (from the key to
// the end of the text's repaint) is the iteration time; result_ms is the
// median time from the key to the result column painted with the new
// result.
void BM_EditorTypeHugeNote(benchmark::State &state)
{
    Editor editor(BenchProfile::longNote(state.range(0)));
    const QUuid id = editor.view->noteID();
    untilEvaluated(*editor.viewModel, id, 20000);
    SynchronizedComputationalTextView *text = editor.view->textView();
    // The end of a "design = 1200" line near the middle: a digit there
    // changes the results beside it.
    const QString content = editor.viewModel->note(id)->content;
    const qsizetype line = content.indexOf(QStringLiteral("design = 1200"), content.size() / 2);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(text->documentPosition(line + 13));
    text->setTextCursor(cursor);
    text->ensureCursorVisible();
    text->setFocus();
    settle();

    PaintCounter textPaints(text->viewport());
    PaintCounter gutterPaints(editor.view->resultGutter());
    // The column's paints as they stood when the last evaluation came in:
    // its repaint may come in the same turn of the event loop.
    int evaluations = 0;
    int paintsAtEvaluation = 0;
    QObject::connect(editor.viewModel.get(), &ZulStudioViewModel::evaluationsByNoteIDChanged, text, [&] {
        ++evaluations;
        paintsAtEvaluation = gutterPaints.paints;
    });
    std::vector<double> keys;
    std::vector<double> results;
    bool typeDigit = true;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int evaluationsBefore = evaluations;
        timer.start();
        if (typeDigit)
            sendKey(text, Qt::Key_7, QStringLiteral("7"));
        else
            sendKey(text, Qt::Key_Backspace, QString());
        untilPainted(textPaints);
        const double keyMs = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(keyMs / 1000);
        keys.push_back(keyMs);
        while ((evaluations == evaluationsBefore || gutterPaints.paints == paintsAtEvaluation)
               && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        results.push_back(double(timer.nsecsElapsed()) / 1e6);
        while (timer.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        typeDigit = !typeDigit;
    }
    state.counters["median_ms"] = median(keys);
    state.counters["result_ms"] = median(results);
}
BENCHMARK(BM_EditorTypeHugeNote)->Arg(5 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// A digit and Backspace in turn at the end (or, second argument, that many
// percent into) one line of 100,000 characters ("1+1+…"): the main thread's
// time per key, to the end of the text's repaint.
void BM_EditorTypeLongLine(benchmark::State &state)
{
    const QString line = BenchProfile::longSumLine(state.range(0));
    Editor editor(line);
    SynchronizedComputationalTextView *text = editor.view->textView();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(text->documentPosition(line.size() * state.range(1) / 100));
    text->setTextCursor(cursor);
    text->setFocus();
    settle();
    typeAndTime(state, text, text->viewport());
}
BENCHMARK(BM_EditorTypeLongLine)
    ->Args({100000, 100})
    ->Args({100000, 50})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// Thirty seconds of typing at ten keys a second into a 5 MiB note: how much
// the resident memory grows (rss_growth_pct), with the event loop running
// between the keys as it does for a person typing, and how much of that is
// left after a pause (rss_paused_growth_pct).
void BM_EditorTypingMemoryHugeNote(benchmark::State &state)
{
    Editor editor(BenchProfile::longNote(5 << 20));
    const QUuid id = editor.view->noteID();
    untilEvaluated(*editor.viewModel, id, 20000);
    SynchronizedComputationalTextView *text = editor.view->textView();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(text->documentPosition(editor.viewModel->note(id)->content.size() / 2));
    text->setTextCursor(cursor);
    text->setFocus();
    settle();
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    for (auto _ : state) {
        const qint64 before = BenchProfile::residentKilobytes();
        QElapsedTimer clock;
        clock.start();
        for (int key = 0; key < 300; ++key) {
            if (key % 2 == 0)
                sendKey(text, Qt::Key_7, QStringLiteral("7"));
            else
                sendKey(text, Qt::Key_Backspace, QString());
            while (clock.elapsed() < qint64(key + 1) * 100)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        const qint64 after = BenchProfile::residentKilobytes();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rss_before_MiB"] = double(before) / 1024;
        state.counters["rss_after_MiB"] = double(after) / 1024;
        state.counters["rss_growth_pct"] = before > 0 ? 100.0 * double(after - before) / double(before) : 0;
        // Then a pause of two seconds, as a person stops to read: the growth
        // that is left.
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const qint64 rested = BenchProfile::residentKilobytes();
        state.counters["rss_paused_growth_pct"] = before > 0 ? 100.0 * double(rested - before) / double(before) : 0;
    }
}
BENCHMARK(BM_EditorTypingMemoryHugeNote)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

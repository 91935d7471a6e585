/*
 * Tests the studio view model's two ways of taking a note out: copying it with evaluated results
 * to the clipboard, and exporting it to a file in a chosen format. Each test seeds a Studio with
 * one note and starts the view model. It first calls with an unknown id to show nothing happens,
 * then calls with the note's id. It then checks the clipboard, the chooser's proposed names and
 * formats, the written file, the toast and the log. The export rows also cover cancelling, a
 * missing folder, a file size limit that makes the write fail, Turkish error text, and titles cut
 * to 255 bytes.
 */
#include "StudioTestSupport.h"

#include "Services/ZulExportService.h"

#include <csignal>
#include <sys/resource.h>

using namespace studiotest;

namespace {

// Gives a UTC time that many hours in the past, fractions included: 1.5 hours is 5,400,000
// milliseconds back.
QDateTime hoursAgo(double hours)
{
    return QDateTime::currentDateTimeUtc().addMSecs(qint64(-hours * 3600 * 1000));
}

// Makes a note stamped hoursOld hours ago, one hour by default.
ZulNote noteWith(const QString &title, const QString &content, double hoursOld = 1)
{
    return makeNote(title, content, hoursAgo(hoursOld));
}

} // namespace

class TestStudioViewModelExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyNoteWithResults();
    void exportNoteToDisk_data();
    void exportNoteToDisk();

private:
    PrivateHome m_home;
};

void TestStudioViewModelExport::init()
{
    // Runs before each test function and each data row, so loggedMessages sees only what the
    // current case logged.
    appLogger()->clear();
}

void TestStudioViewModelExport::copyNoteWithResults()
{
    const ZulNote note = noteWith(QStringLiteral("sum"), QStringLiteral("2+2\nplain words\n10*3"));
    Studio studio;
    studio.seed({note});
    ZulStudioViewModel &viewModel = studio.start();

    // An id that no seeded note has: nothing reaches the clipboard and no toast appears.
    viewModel.copyNoteWithResults(QUuid::createUuid());
    QCOMPARE(studio.clipboard->writes, 0);
    QVERIFY(!viewModel.toastMessage());

    viewModel.copyNoteWithResults(note.id);
    const NoteEvaluationSummary summary = viewModel.evaluation(note.id);
    // The copied text must equal the export service's inline-results rendering of the content with
    // the same evaluation summary the view model holds.
    QCOMPARE(studio.clipboard->text, ZulExportService::renderWithInlineResults(note.content, summary));
    QCOMPARE(viewModel.toastMessage(), std::optional<QString>(QStringLiteral("Copied: Note with live results")));
    QVERIFY(!viewModel.toastIsError());
    // The log line counts the evaluated lines as the summary has them.
    QVERIFY(loggedMessages().contains(
        QStringLiteral("Copied evaluated note to clipboard (evaluatedLines=%1)").arg(summary.lines.size())));
}

void TestStudioViewModelExport::exportNoteToDisk_data()
{
    QTest::addColumn<ZulExportFormat>("format");
    QTest::addColumn<QString>("answer"); // "" cancels; "<dir>" is replaced by a temporary folder
    QTest::addColumn<QString>("expectedProposal");
    QTest::addColumn<QString>("expectedToastStart");
    QTest::addColumn<bool>("expectError");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("sizeLimit"); // bytes a file may hold, as on a full disk; 0: no limit

    const QString plan = QStringLiteral("Q1/Q2: plan-a:b");
    QTest::newRow("markdown: slashes and colons become hyphens")
        << ZulExportFormat::markdownWithResults << "<dir>/plan.md" << "Q1/Q2: plan-a:b.md" << "Exported plan.md"
        << false << plan << 0;
    QTest::newRow("csv with its own extension")
        << ZulExportFormat::csv << "<dir>/table.csv" << "Q1/Q2: plan-a:b.csv" << "Exported table.csv" << false << plan << 0;
    QTest::newRow("cancelled: nothing happens")
        << ZulExportFormat::plainText << "" << "Q1/Q2: plan-a:b.txt" << "" << false << plan << 0;
    QTest::newRow("a folder that does not exist: error toast and log")
        << ZulExportFormat::plainText << "<dir>/missing/folder/out.txt" << "Q1/Q2: plan-a:b.txt" << "Export failed: "
        << true << plan << 0;
    // The file already there stays whole, and the toast tells the system's reason.
    QTest::newRow("no room for the whole file: the old one stays")
        << ZulExportFormat::plainText << "<dir>/out.txt" << "Q1/Q2: plan-a:b.txt"
        << "Export failed: The file is too large" << true << plan << 16;
    // The system's reason in the interface language, whatever the process's locale.
    QTest::newRow("Turkish: a folder that does not exist") << ZulExportFormat::csv << "<dir>/missing/out.csv"
        << "Q1/Q2: plan-a:b.csv" << "Dışa aktarma hatası: Böyle bir dosya ya da klasör yok" << true << plan << 0;
    // A file name holds 255 bytes: the title is cut between two characters
    // (é is two bytes; e with a combining accent three), the extension kept.
    QTest::newRow("a long title cut to a file name")
        << ZulExportFormat::markdownWithResults << "" << QString(126, u'é') + ".md" << "" << false
        << QString(300, u'é') << 0;
    // "x" is one byte and each e with U+0301 is three, so 83 pairs give 250 bytes and ".csv" makes
    // 254; an 84th pair would reach 257. In the row above, 126 é of two bytes plus ".md" make
    // exactly 255.
    QTest::newRow("a long title never cut inside a character")
        << ZulExportFormat::csv << "" << "x" + QStringLiteral("e\u0301").repeated(83) + ".csv" << "" << false
        << "x" + QStringLiteral("e\u0301").repeated(100) << 0;
}

void TestStudioViewModelExport::exportNoteToDisk()
{
    QFETCH(ZulExportFormat, format);
    QFETCH(QString, answer);
    QFETCH(QString, expectedProposal);
    QFETCH(QString, expectedToastStart);
    QFETCH(bool, expectError);
    QFETCH(QString, title);
    QFETCH(int, sizeLimit);
    // The rows give the raw title; slashes and colons become hyphens here, so "Q1/Q2: plan-a:b.md"
    // is expected as "Q1-Q2- plan-a-b.md".
    expectedProposal.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));

    const ZulNote note = noteWith(title, QStringLiteral("rent = 100\nrent * 2"));
    QTemporaryDir target;
    Studio studio;
    studio.seed({note});
    // Left unset for an empty answer, which the cancel row and both long-title rows use; those end
    // once the proposed name is checked.
    if (!answer.isEmpty())
        studio.chooser->answer = QString(answer).replace(QStringLiteral("<dir>"), target.path());
    ZulStudioViewModel &viewModel = studio.start();
    // The language follows the expected toast: only the Turkish row starts with that prefix.
    viewModel.setLanguage(expectedToastStart.startsWith("Dışa") ? VeskLanguage::tr : VeskLanguage::en);

    // An unknown id must not open the chooser at all.
    viewModel.exportNoteToDisk(QUuid::createUuid(), format);
    QVERIFY(studio.chooser->proposedNames.isEmpty());

    // Four bytes, under the 16-byte limit of the size row, so the old file is written before the
    // limit applies.
    const QByteArray before = "kept";
    struct rlimit limit {};
    // Saves the current file size limit so it can be put back right after the export.
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    // Only the size row sets a limit, and it gives an answer, so the old file goes exactly where
    // the chooser will point.
    if (sizeLimit > 0) {
        QFile old(*studio.chooser->answer);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
        old.close();
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process; only the soft limit shrinks, so the saved limit can restore it.
        struct rlimit tiny = limit;
        tiny.rlim_cur = rlim_t(sizeLimit);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &tiny) == 0);
    }
    // The real export; the limit is restored on the next line, before any check can return early.
    viewModel.exportNoteToDisk(note.id, format);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // One proposal and one format: the unknown-id call above added none.
    QCOMPARE(studio.chooser->proposedNames, QStringList{expectedProposal});
    QCOMPARE(studio.chooser->formats, QList<ZulExportFormat>{format});
    const QString extension = fileExtension(format);
    // No expected toast means the chooser was cancelled: no toast, and no log line containing
    // "xport", which matches both "Export" and "export".
    if (expectedToastStart.isEmpty()) {
        QVERIFY(!viewModel.toastMessage());
        QVERIFY(loggedMessages().filter(QStringLiteral("xport")).isEmpty());
        return;
    }
    QVERIFY2(viewModel.toastMessage() && viewModel.toastMessage()->startsWith(expectedToastStart),
             qPrintable(viewModel.toastMessage().value_or(QStringLiteral("<none>"))));
    QCOMPARE(viewModel.toastIsError(), expectError);
    // Rendered from the same evaluation, so the file written below can be compared character for
    // character.
    const QString expectedContent =
        ZulExportService::exportNote(note, viewModel.evaluation(note.id), format, true);
    if (expectError) {
        if (sizeLimit > 0) {
            // The limit held back the log line too; the toast has the reason.
            QFile old(*studio.chooser->answer);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), before);
            return;
        }
        // Exactly one error line, naming the format's extension.
        const QStringList errors = loggedMessages(VeskLogLevel::error);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Note export failed (format=%1): ").arg(extension)));
        return;
    }
    QFile written(*studio.chooser->answer);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file holds UTF-8 text equal to the service's rendering, and the log gives its size in
    // UTF-8 bytes.
    QCOMPARE(QString::fromUtf8(written.readAll()), expectedContent);
    QVERIFY(loggedMessages().contains(QStringLiteral("Exported note to disk (format=%1, bytes=%2)")
                                          .arg(extension)
                                          .arg(expectedContent.toUtf8().size())));
}

QTEST_MAIN(TestStudioViewModelExport)
#include "tst_studioviewmodelexport.moc"

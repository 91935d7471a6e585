/*
 * Manages the notes of ZulStudioViewModel: creating, deleting with undo, duplicating, editing
 * fields, and taking in changes another program made to the notes file. Edits go through
 * m_store->changeNote with a mask of changed fields and a save urgency, and its callback returns
 * false when the note should be left unchanged. New and restored notes are prepended to the store,
 * given an evaluation through m_scheduler and saved at once; floating stickies are shown through a
 * sticky controller created on demand. Deleted notes are kept, up to keptDeletedNotes of them, for
 * undo.
 */
#include "ViewModels/ZulStudioViewModel.h"

#include "Services/ZulNotesMerge.h"
#include "VeskKit/Localization/VeskCharacters.h"
#include "VeskKit/Utilities/VeskAppLogger.h"
#include "ViewModels/ZulEvaluationScheduler.h"
#include "ViewModels/ZulNoteStore.h"
#include "ViewModels/ZulScreenState.h"
#include "ViewModels/ZulStickyControlling.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

QString boolText(bool value)
{
    // Used only to write flags into log messages.
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Trimmed first, so a blank after a removed "#" stays part of the tag.
QString normalizedTag(const QString &tag)
{
    // All "#" characters are removed, not only a leading one: "  #Work " becomes "work", and "a#b"
    // becomes "ab".
    QString normal = tag.trimmed();
    normal.remove(QLatin1Char('#'));
    return normal.toLower();
}

} // namespace

ZulNote ZulStudioViewModel::insertNewNote(const QString &title, const QString &content, ZulNoteTint tint,
                                          bool ephemeral, bool sticky)
{
    // Both timestamps get the same instant, so a new note starts with createdAt equal to
    // updatedAt.
    const QDateTime created = now();
    ZulNote note;
    note.id = QUuid::createUuid();
    note.title = title;
    note.content = content;
    note.tint = tint;
    note.isEphemeral = ephemeral;
    note.isFloatingSticky = sticky;
    note.createdAt = created;
    note.updatedAt = created;

    m_store->prependNote(note);
    setSelectedNoteID(note.id);
    setSelectedTab(ZulStudioTab::workspace);
    // The first evaluation runs at once rather than debounced, so results show as soon as the note
    // appears.
    m_scheduler->setEvaluation(note.id, currentEngine().evaluateCompact(note.content));
    persistNotesImmediately();
    if (sticky)
        ensureStickyController().showSticky(note.id);
    log(QStringLiteral("notes"), QStringLiteral("Created note (ephemeral=%1, sticky=%2, totalNotes=%3)")
                                     .arg(boolText(ephemeral), boolText(sticky))
                                     .arg(notes().size()));
    emit noteCreated(note.id);
    return note;
}

ZulNote ZulStudioViewModel::createNote(const QString &title, const QString &content, ZulNoteTint tint,
                                       bool ephemeral, bool sticky)
{
    QString effectiveTitle = title;
    // An empty title is replaced by a default that depends on whether the note is ephemeral.
    if (effectiveTitle.isEmpty())
        effectiveTitle = ephemeral ? text("Quick Scratch", "Hızlı Karalama") : text("New Note", "Yeni Not");
    return insertNewNote(effectiveTitle, content, tint, ephemeral, sticky);
}

ZulNote ZulStudioViewModel::createNote(ZulNewNoteKind kind)
{
    // An empty title is the default title of the kind.
    return createNote(QString(), QString(), ZulNoteTint::indigo, kind == ZulNewNoteKind::quickNote, false);
}

void ZulStudioViewModel::deleteNote(const QUuid &id)
{
    // Deleting a note that is not there changes nothing, so it reports nothing.
    const ZulNote *note = m_store->findNote(id);
    if (!note)
        return;
    // One step deletes, and a slip can be taken back.
    m_deletedNotes.append(DeletedNote{*note, m_scheduler->cachedEvaluation(id), m_selectedNoteID == id});
    if (m_deletedNotes.size() > keptDeletedNotes)
        m_deletedNotes.removeFirst();
    // Pending evaluation is cancelled and any sticky window closed before the note leaves the
    // store.
    m_scheduler->cancelDebouncedEvaluation(id);
    if (m_stickyController)
        m_stickyController->closeSticky(id);
    m_store->eraseNote(id);
    m_scheduler->removeEvaluations({id});
    reselectAfterRemoval();
    persistNotesImmediately();
    log(QStringLiteral("notes"), QStringLiteral("Deleted note (remainingNotes=%1)").arg(notes().size()));
    m_screen->showToast(text("Note deleted.", "Not silindi."), false, text("Undo", "Geri Al"),
                        [this, id] { restoreDeletedNote(id); });
}

bool ZulStudioViewModel::restoreDeletedNote(const std::optional<QUuid> &id)
{
    // The search runs newest first, and with no id it takes the newest entry.
    const auto deleted = std::find_if(m_deletedNotes.crbegin(), m_deletedNotes.crend(), [&id](const DeletedNote &one) {
        return !id || one.note.id == *id;
    });
    if (deleted == m_deletedNotes.crend())
        return false;
    const DeletedNote restored = *deleted;
    // std::next(deleted).base() turns the reverse iterator into a forward one pointing at the same
    // entry, so the entry is removed before the store is checked.
    m_deletedNotes.erase(std::next(deleted).base());
    // Another program may have brought it back meanwhile.
    if (m_store->indexOfNote(restored.note.id) >= 0)
        return id ? false : restoreDeletedNote();
    const ZulNote &note = restored.note;
    m_store->prependNote(note);
    // The results it had show at once; the rates or the day may have moved
    // on since, so they are worked out again.
    m_scheduler->setEvaluation(note.id, restored.evaluation);
    m_scheduler->scheduleDebouncedEvaluation(note.id, note.content);
    // The restored note is selected if it was selected when deleted, or if nothing is selected
    // now.
    if (restored.wasSelected || !m_selectedNoteID)
        setSelectedNoteID(note.id);
    persistNotesImmediately();
    if (note.isFloatingSticky)
        ensureStickyController().showSticky(note.id);
    log(QStringLiteral("notes"), QStringLiteral("Restored deleted note (totalNotes=%1)").arg(notes().size()));
    showToast(text("Note restored: ", "Not geri getirildi: ") + note.displayTitle(), false);
    return true;
}

void ZulStudioViewModel::duplicateNote(const QUuid &id)
{
    const std::optional<ZulNote> source = note(id);
    if (!source)
        return;
    const QDateTime created = now();
    ZulNote copy;
    copy.id = QUuid::createUuid();
    // displayTitle is used, so an untitled note still gets a readable title before the suffix.
    copy.title = source->displayTitle() + text(" (Copy)", " (Kopya)");
    copy.content = source->content;
    // Pin, floating-sticky and sticky-frame values are not copied and keep ZulNote's defaults;
    // unlike insertNewNote, the tab is not switched and noteCreated is not emitted.
    copy.tint = source->tint;
    copy.isEphemeral = source->isEphemeral;
    copy.tags = source->tags;
    copy.createdAt = created;
    copy.updatedAt = created;

    m_store->prependNote(copy);
    setSelectedNoteID(copy.id);
    m_scheduler->setEvaluation(copy.id, currentEngine().evaluateCompact(copy.content));
    persistNotesImmediately();
    showToast(text("Note duplicated.", "Not çoğaltıldı."), false);
}

void ZulStudioViewModel::updateNoteTitle(const QUuid &id, const QString &title)
{
    // Titles are saved after a pause rather than at once, and an unchanged title returns false, so
    // it gets no new timestamp and no save.
    m_store->changeNote(id, ZulNoteField::title | ZulNoteField::updatedAt, ZulSaveUrgency::afterPause,
               [&title](ZulNote &note) {
                   if (note.title == title)
                       return false;
                   note.title = title;
                   return true;
               });
}

void ZulStudioViewModel::updateNoteTint(const QUuid &id, ZulNoteTint tint)
{
    // Setting the same tint still counts as a change and is saved.
    m_store->changeNote(id, ZulNoteField::tint | ZulNoteField::updatedAt, ZulSaveUrgency::now, [tint](ZulNote &note) {
        note.tint = tint;
        return true;
    });
}

void ZulStudioViewModel::togglePin(const QUuid &id)
{
    m_store->changeNote(id, ZulNoteField::flags | ZulNoteField::updatedAt, ZulSaveUrgency::now, [](ZulNote &note) {
        // Pinning clears the ephemeral flag, and toggleEphemeral refuses to set it on a pinned
        // note, so these toggles never leave a note both pinned and ephemeral.
        note.isPinned = !note.isPinned;
        if (note.isPinned)
            note.isEphemeral = false;
        return true;
    });
}

void ZulStudioViewModel::toggleEphemeral(const QUuid &id)
{
    m_store->changeNote(id, ZulNoteField::flags | ZulNoteField::updatedAt, ZulSaveUrgency::now, [this](ZulNote &note) {
        // Only turning ephemeral on is refused; a note that is already both pinned and ephemeral
        // can still have ephemeral turned off.
        if (note.isPinned && !note.isEphemeral) {
            showToast(text("Unpin the note before marking it ephemeral.",
                           "Geçici işaretlemek için önce sabitlemeyi kaldırın."),
                      true);
            return false;
        }
        note.isEphemeral = !note.isEphemeral;
        return true;
    });
}

void ZulStudioViewModel::toggleFloatingSticky(const QUuid &id)
{
    bool floating = false;
    const bool changed = m_store->changeNote(
        id, ZulNoteField::flags | ZulNoteField::updatedAt, ZulSaveUrgency::now, [&floating](ZulNote &note) {
            note.isFloatingSticky = !note.isFloatingSticky;
            // The lambda hands the new state back through floating; when changeNote reports no
            // change, no sticky window is touched.
            floating = note.isFloatingSticky;
            return true;
        });
    if (!changed)
        return;
    if (floating) {
        ensureStickyController().showSticky(id);
        showToast(text("Popped out as floating sticky note.", "Yüzen yapışkan not olarak açıldı."), false);
    } else if (m_stickyController) {
        m_stickyController->closeSticky(id);
    }
}

void ZulStudioViewModel::closeFloatingSticky(const QUuid &id)
{
    m_store->changeNote(
        id, ZulNoteField::flags, ZulSaveUrgency::now,
        [](ZulNote &note) {
            note.isFloatingSticky = false;
            return true;
        },
        [this, &id] {
            if (m_stickyController)
                m_stickyController->closeSticky(id);
        });
}

void ZulStudioViewModel::updateStickyFrame(const QUuid &id, const QRectF &frame)
{
    // Frames are saved after a pause and without updatedAt, so moving a sticky does not change
    // when the note counts as updated.
    m_store->changeNote(id, ZulNoteField::stickyFrame, ZulSaveUrgency::afterPause, [&frame](ZulNote &note) {
        note.stickyFrame = frame;
        return true;
    });
}

void ZulStudioViewModel::addTag(const QString &tag, const QUuid &id)
{
    const QString normal = normalizedTag(tag);
    // A tag that normalizes to nothing, such as "#" or blanks, is ignored, and a tag the note
    // already has returns false.
    if (normal.isEmpty())
        return;
    m_store->changeNote(id, ZulNoteField::tags | ZulNoteField::updatedAt, ZulSaveUrgency::now,
                        [&normal](ZulNote &note) {
                            if (note.tags.contains(normal))
                                return false;
                            note.tags.append(normal);
                            return true;
                        });
}

void ZulStudioViewModel::removeTag(const QString &tag, const QUuid &id)
{
    m_store->changeNote(
        id, ZulNoteField::tags | ZulNoteField::updatedAt, ZulSaveUrgency::now,
        [&tag](ZulNote &note) {
            // A note without the tag is left as it is: no new timestamp, no save.
            return note.tags.removeAll(tag) > 0;
        },
        [this, &tag] {
            // If no note carries the tag any more, the tag filter that showed it is cleared.
            if (selectedTag() == tag && !allTags().contains(tag))
                setSelectedTag(std::nullopt);
        });
}

void ZulStudioViewModel::promoteQuickScratchToNote()
{
    // Scratch text holding only whitespace is not saved; otherwise the untrimmed text becomes an
    // ephemeral cyan note.
    if (quickScratchText().trimmed().isEmpty())
        return;
    const QString title = text("Menu Bar Scratch", "Menü Çubuğu Karalaması");
    insertNewNote(title, quickScratchText(), ZulNoteTint::cyan, true, false);
    showToast(text("Saved scratchpad to VeskZul.", "Karalama VeskZul'e kaydedildi."), false);
}

// MARK: - Changes made by other programs

namespace {

ZulNoteFields fieldsBetween(const ZulNote &before, const ZulNote &after)
{
    // Returns the mask of fields that differ; a createdAt difference is reported as updatedAt, as
    // there is no separate field for it.
    ZulNoteFields fields;
    if (before.content != after.content)
        fields |= ZulNoteField::content;
    if (before.title != after.title)
        fields |= ZulNoteField::title;
    if (before.tint != after.tint)
        fields |= ZulNoteField::tint;
    if (before.tags != after.tags)
        fields |= ZulNoteField::tags;
    if (before.isPinned != after.isPinned || before.isEphemeral != after.isEphemeral
        || before.isFloatingSticky != after.isFloatingSticky)
        fields |= ZulNoteField::flags;
    if (before.stickyFrame != after.stickyFrame)
        fields |= ZulNoteField::stickyFrame;
    if (before.updatedAt != after.updatedAt || before.createdAt != after.createdAt)
        fields |= ZulNoteField::updatedAt;
    return fields;
}

} // namespace

QString ZulStudioViewModel::unreadableNotesText(int count, const QString &keptCopyPath) const
{
    // The wording depends on whether a copy of the unreadable file was kept.
    if (keptCopyPath.isEmpty())
        return text("%1 note(s) of your notes file could not be read and are not shown. The file is left as it "
                    "is.",
                    "Not dosyanızdaki %1 not okunamadı ve gösterilmiyor. Dosya olduğu gibi bırakıldı.")
            .arg(count);
    return text("%1 note(s) of your notes file could not be read and are not shown. The file as it was is kept "
                "as %2.",
                "Not dosyanızdaki %1 not okunamadı ve gösterilmiyor. Dosyanın önceki hâli %2 olarak saklandı.")
        .arg(count)
        .arg(keptCopyPath);
}

bool ZulStudioViewModel::takeOutsideNotes()
{
    // Applying the notes may ask for a save, whose own look must not come back here.
    if (m_takingOutsideNotes)
        return false;
    // The rollback resets the flag on every return path.
    const QScopedValueRollback taking(m_takingOutsideNotes, true);
    const std::optional<ZulOutsideNotes> outside = m_storage.notesChangedOutside();
    if (!outside)
        return false;
    // Three-way merge of the last known file contents, our current notes and the file's notes now.
    const ZulNotesMerge merge = ZulNotesMerge::between(outside->base, notes(), outside->notes);

    // One engine copy serves every note evaluated in this pass.
    ComputationalNoteEngine engine = currentEngine();
    const auto evaluate = [this, &engine](const ZulNote &note) {
        // A note longer than longNoteThreshold characters gets a debounced evaluation; a shorter
        // one is evaluated now, and any pending run for it is cancelled.
        if (VeskCharacters::prefixLength(note.content, longNoteThreshold) < note.content.size()) {
            m_scheduler->scheduleDebouncedEvaluation(note.id, note.content);
        } else {
            m_scheduler->cancelDebouncedEvaluation(note.id);
            m_scheduler->setEvaluation(note.id, engine.evaluateCompact(note.content));
        }
    };
    for (const QUuid &id : merge.removed) {
        m_scheduler->cancelDebouncedEvaluation(id);
        if (m_stickyController)
            m_stickyController->closeSticky(id);
        m_store->eraseNote(id);
    }
    // Evaluations of removed notes are dropped in one call once all of them have been erased.
    m_scheduler->removeEvaluations(merge.removed);
    for (const ZulNote &their : merge.changed) {
        const int index = m_store->indexOfNote(their.id);
        // A changed note that no longer exists here is skipped.
        if (index < 0)
            continue;
        const ZulNote before = notes().at(index);
        const ZulNoteFields fields = fieldsBetween(before, their);
        m_store->replaceNote(index, their, fields);
        // Only a content change triggers evaluation; other fields are just replaced.
        if (fields.testFlag(ZulNoteField::content))
            evaluate(their);
        // The sticky window follows the flag: it closes on a true-to-false change and opens on
        // false-to-true.
        if (before.isFloatingSticky && !their.isFloatingSticky && m_stickyController)
            m_stickyController->closeSticky(their.id);
        else if (!before.isFloatingSticky && their.isFloatingSticky)
            ensureStickyController().showSticky(their.id);
    }
    // Added notes, including the copies kept for conflicts, are prepended and evaluated.
    for (const ZulNote &their : merge.added) {
        m_store->prependNote(their);
        evaluate(their);
        if (their.isFloatingSticky)
            ensureStickyController().showSticky(their.id);
    }
    // With no selection, the first note in display order is selected; otherwise
    // reselectAfterRemoval runs in case the selected note was removed.
    if (!m_selectedNoteID)
        setSelectedNoteID(firstInDisplayOrder());
    else
        reselectAfterRemoval();

    m_logger->log(VeskLogLevel::info, QStringLiteral("notes"),
                  QStringLiteral("Notes file changed by another program: %1 note(s) taken in, %2 changed, %3 "
                                 "removed, %4 changed on both sides and kept twice, %5 unreadable")
                      .arg(merge.added.size() - merge.conflictCount)
                      .arg(merge.changed.size())
                      .arg(merge.removed.size())
                      .arg(merge.conflictCount)
                      .arg(outside->unreadableNoteCount));
    QStringList toast;
    if (!merge.isEmpty())
        toast << text("Your notes were changed by another program; the changes are shown.",
                      "Notlarınız başka bir program tarafından değiştirildi; değişiklikler gösteriliyor.");
    if (merge.conflictCount > 0)
        toast << text("%1 note(s) had been changed here too: both versions are kept, theirs as a copy.",
                      "%1 not burada da değiştirilmişti: iki sürüm de saklandı, diğeri kopya olarak.")
                     .arg(merge.conflictCount);
    if (outside->unreadableNoteCount > 0)
        toast << unreadableNotesText(outside->unreadableNoteCount, outside->keptCopyPath);
    if (!toast.isEmpty())
        showToast(toast.join(u' '), merge.conflictCount > 0 || outside->unreadableNoteCount > 0);
    return merge.keepsOurs;
}

void ZulStudioViewModel::notesFileMayHaveChanged()
{
    // When the merge keeps our side, a save is requested at once so the file gets the merged
    // notes.
    if (takeOutsideNotes())
        m_store->requestSave(ZulSaveUrgency::now);
}

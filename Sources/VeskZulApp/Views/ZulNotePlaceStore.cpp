/*
 * Keeps, per note id, the text, the place and the touch time an editor last reported, in a single
 * store per view model that is created on first use and owned by that model. remember() ignores a
 * report older than the one already kept. place() returns the kept place unchanged when the text
 * is the same, and otherwise moves it through the span where the two texts differ. Entries are
 * dropped when a note is removed, or when a reset leaves a note missing.
 */
#include "Views/ZulNotePlaceStore.h"

#include "Views/ZulNoteUndoHistory.h"

#include "ViewModels/ZulStudioViewModel.h"

ZulNotePlaceStore &ZulNotePlaceStore::of(ZulStudioViewModel &viewModel)
{
    // Looks only at direct children with any name, so the first store already parented to this
    // view model is reused.
    if (auto *store = viewModel.findChild<ZulNotePlaceStore *>(QString(), Qt::FindDirectChildrenOnly))
        return *store;
    // The view model becomes the store's QObject parent, so the store lives exactly as long as the
    // model does.
    return *new ZulNotePlaceStore(viewModel);
}

ZulNotePlaceStore::ZulNotePlaceStore(ZulStudioViewModel &viewModel)
    : QObject(&viewModel)
{
    connect(&viewModel, &ZulStudioViewModel::noteRemoved, this, [this](const QUuid &id) { m_kept.remove(id); });
    // A tidy or another program's file may have taken any note.
    connect(&viewModel, &ZulStudioViewModel::notesReset, this, [this, &viewModel] {
        // After a reset, any entry whose note the model can no longer find is dropped.
        m_kept.removeIf([&viewModel](QHash<QUuid, Kept>::iterator kept) { return !viewModel.findNote(kept.key()); });
    });
}

void ZulNotePlaceStore::remember(const QUuid &id, const QString &text, const Place &place, quint64 touchedAt)
{
    const auto kept = m_kept.constFind(id);
    // Only a strictly newer kept time blocks the update. With 5 already kept, a report at 0 is
    // ignored, while a report at 5 replaces the entry.
    if (kept != m_kept.cend() && kept->touchedAt > touchedAt)
        return;
    m_kept.insert(id, Kept{text, place, touchedAt});
}

std::optional<ZulNotePlaceStore::Place> ZulNotePlaceStore::place(const QUuid &id, const QString &text) const
{
    const auto kept = m_kept.constFind(id);
    if (kept == m_kept.cend())
        return std::nullopt;
    if (kept->text == text)
        return kept->place;
    // The text differs from the one the place was taken in, so the place is carried along through
    // the difference between the kept text and the current one.
    return kept->place.followed(ZulNoteUndoHistory::difference(kept->text, text));
}

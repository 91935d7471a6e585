#pragma once

#include "Views/SynchronizedComputationalTextView.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class ZulStudioViewModel;

// Where the user left each note (the caret, the selection and the part in
// view) for as long as the application runs, shared by every editor: a note
// comes back as it was left, in the studio, the drawer or its sticky. A
// place is kept with the text it was taken in, so a note changed since,
// elsewhere, has its place moved along with the change. A deleted note's
// place goes with it.
class ZulNotePlaceStore : public QObject
{
    Q_OBJECT

public:
    using Place = SynchronizedComputationalTextView::Place;

    // The one store of the view model, made on first use.
    static ZulNotePlaceStore &of(ZulStudioViewModel &viewModel);

    // A moment the user worked in an editor, later than any before.
    quint64 touch() { return ++m_clock; }

    // The note was left at `place` in `text`, by an editor the user last
    // worked in at `touchedAt` (0: never). An editor the user did not work
    // in leaves no place over one the user left since.
    void remember(const QUuid &id, const QString &text, const Place &place, quint64 touchedAt);
    // Where the note, now reading `text`, was left; none for a note not left
    // yet in this run.
    std::optional<Place> place(const QUuid &id, const QString &text) const;

private:
    explicit ZulNotePlaceStore(ZulStudioViewModel &viewModel);

    struct Kept
    {
        QString text;
        Place place;
        quint64 touchedAt = 0;
    };
    QHash<QUuid, Kept> m_kept;
    quint64 m_clock = 0;
};

/*
 * Holds the studio's screen state: the selected tab, list filter, tag and search text, the toast
 * with its optional action, and the tray scratch pad's text and summary. Most setters emit their
 * change signal only when the value differs; the scratch pad setters always emit. isListed
 * combines filter, tag and search, and keeps the parsed search between calls while the text and
 * locale stay the same. A single-shot timer clears each toast after the lifetime given to the
 * constructor.
 */
#include "ViewModels/ZulScreenState.h"

#include "Services/ZulNoteSearch.h"

#include <QTimer>
#include <utility>

namespace {

// The sample the tray popover's scratch pad starts with.
const char kQuickScratchSample[] = "1850 + %20 KDV\n250 USD to TRY";

bool passesFilter(const ZulNote &note, ZulNoteFilter filter)
{
    switch (filter) {
    case ZulNoteFilter::all:
        return true;
    case ZulNoteFilter::pinned:
        return note.isPinned;
    case ZulNoteFilter::sticky:
        return note.isFloatingSticky;
    case ZulNoteFilter::ephemeral:
        return note.isEphemeral;
    }
    // Reached only for a value outside the named cases, such as one cast from an integer; such a
    // filter lists no note.
    return false;
}

} // namespace

ZulScreenState::ZulScreenState(int toastLifetimeMs, QObject *parent)
    : QObject(parent),
      m_quickScratchText(QString::fromUtf8(kQuickScratchSample)),
      m_quickScratchSummary(NoteEvaluationSummary::empty())
{
    m_toastTimer = new QTimer(this);
    m_toastTimer->setSingleShot(true);
    m_toastTimer->setTimerType(Qt::PreciseTimer);
    m_toastTimer->setInterval(toastLifetimeMs);
    // Clearing through setToastMessage also drops the toast's action and title.
    connect(m_toastTimer, &QTimer::timeout, this, [this] { setToastMessage(std::nullopt); });
}

ZulScreenState::~ZulScreenState() = default;

void ZulScreenState::setSelectedTab(ZulStudioTab tab)
{
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    emit selectedTabChanged();
}

void ZulScreenState::setActiveFilter(ZulNoteFilter filter)
{
    if (m_activeFilter == filter)
        return;
    m_activeFilter = filter;
    emit activeFilterChanged();
}

void ZulScreenState::setSelectedTag(const std::optional<QString> &tag)
{
    if (m_selectedTag == tag)
        return;
    m_selectedTag = tag;
    emit selectedTagChanged();
}

void ZulScreenState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

// Checks run from cheapest to dearest: filter, then tag, then search; an empty search text lists
// every note that passes the first two.
bool ZulScreenState::isListed(const ZulNote &note) const
{
    if (!passesFilter(note, m_activeFilter))
        return false;
    if (m_selectedTag && !note.tags.contains(*m_selectedTag))
        return false;
    if (m_searchText.isEmpty())
        return true;
    // The locale decides what matches, so a search holds only under the
    // locale it was made in.
    if (m_searchText != m_listedSearchText || QLocale() != m_listedSearchLocale) {
        const QString query = m_searchText.trimmed();
        // A text of only spaces trims to empty and leaves no search, so it lists like an empty
        // one.
        m_listedSearch = query.isEmpty() ? nullptr : std::make_shared<ZulNoteSearch>(query);
        m_listedSearchText = m_searchText;
        m_listedSearchLocale = QLocale();
    }
    if (!m_listedSearch)
        return true;
    return m_listedSearch->matches(note);
}

void ZulScreenState::showToast(const QString &message, bool isError, const QString &actionTitle,
                               std::function<void()> action)
{
    // A title without an action is dropped, so no button is offered that would do nothing.
    m_toastActionTitle = action ? actionTitle : QString();
    m_toastAction = std::move(action);
    // Announced even when the same text is already up: it is a new toast.
    m_toastMessage = message;
    emit toastMessageChanged();
    setToastIsError(isError);
    // Restarting gives a new toast the full lifetime, even if an earlier one was still showing.
    m_toastTimer->start();
}

void ZulScreenState::setQuickScratchText(const QString &text)
{
    m_quickScratchText = text;
    emit quickScratchTextChanged();
}

void ZulScreenState::performToastAction()
{
    // The action is taken out before it runs, so it runs at most once, and a toast it shows keeps
    // its own action.
    const std::function<void()> action = std::exchange(m_toastAction, {});
    m_toastActionTitle.clear();
    if (action)
        action();
}

void ZulScreenState::setToastMessage(const std::optional<QString> &message)
{
    if (!message) {
        m_toastActionTitle.clear();
        m_toastAction = {};
    }
    if (m_toastMessage == message)
        return;
    m_toastMessage = message;
    emit toastMessageChanged();
}

void ZulScreenState::setToastIsError(bool isError)
{
    if (m_toastIsError == isError)
        return;
    m_toastIsError = isError;
    emit toastIsErrorChanged();
}

void ZulScreenState::setQuickScratchSummary(const NoteEvaluationSummary &summary)
{
    m_quickScratchSummary = summary;
    emit quickScratchSummaryChanged();
}

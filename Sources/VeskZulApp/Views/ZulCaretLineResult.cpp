#include "Views/ZulCaretLineResult.h"

#include "VeskKit/Design/VeskAnnouncer.h"
#include "VeskKit/Localization/VeskText.h"
#include "ViewModels/ZulCommand.h"
#include "Views/EvaluatedLineSpokenText.h"

#include <QEvent>
#include <QWidget>

ZulCaretLineResult::ZulCaretLineResult(QWidget *text, CaretLine caretLine, LineRecord record, QObject *parent)
    : QObject(parent), m_text(text), m_caretLine(std::move(caretLine)), m_record(std::move(record))
{
    text->installEventFilter(this);
}

void ZulCaretLineResult::setLanguage(VeskLanguage language)
{
    m_language = language;
    refreshDescription();
}

void ZulCaretLineResult::refreshDescription()
{
    // Told to a reader as a change; only a change is told.
    if (m_text && m_text->accessibleDescription() != description(m_language))
        m_text->setAccessibleDescription(description(m_language));
}

bool ZulCaretLineResult::eventFilter(QObject *watched, QEvent *event)
{
    // The keys' names come in the interface language once Qt's own texts
    // follow it, which is after the text was made.
    if (watched == m_text && event->type() == QEvent::LanguageChange)
        refreshDescription();
    return QObject::eventFilter(watched, event);
}

void ZulCaretLineResult::resultsChanged()
{
    // Only the user typing here is waiting to hear it; an edit through
    // another window, or a text away from the keyboard, says nothing.
    if (!m_text || !m_text->hasFocus() || !m_text->isActiveWindow())
        return;
    const qint64 line = m_caretLine();
    const std::optional<EvaluatedLine> record = m_record(line);
    // A line losing its result as it is typed ("12 *") is no news.
    if (!record)
        return;
    const QString now = spoken(record, line, m_language);
    if (now == m_told)
        return;
    m_told = now;
    VeskAnnouncer::announceAfterPause(now, m_text);
}

void ZulCaretLineResult::speak()
{
    if (!m_text)
        return;
    const qint64 line = m_caretLine();
    const std::optional<EvaluatedLine> record = m_record(line);
    m_told = spoken(record, line, m_language);
    VeskAnnouncer::announce(m_told, m_text);
}

QString ZulCaretLineResult::spoken(const std::optional<EvaluatedLine> &line, qint64 lineIndex, VeskLanguage language)
{
    if (line)
        return spokenText(*line, language);
    return veskText(QStringLiteral("Line %1: no result"), QStringLiteral("Satır %1: sonuç yok"), language)
        .arg(lineIndex + 1);
}

QString ZulCaretLineResult::description(VeskLanguage language)
{
    return veskText(QStringLiteral("Results: Ctrl+Tab. This line's result: %1."),
                    QStringLiteral("Sonuçlar: Ctrl+Tab. Bu satırın sonucu: %1."), language)
        .arg(ZulCommand::of(ZulCommandID::speakLineResult).keysText());
}

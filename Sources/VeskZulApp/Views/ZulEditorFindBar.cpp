/*
 * Searches the text view's document for the field's term, using the view's selection as the
 * current match. Opening remembers the caret and clears the found flag; each search starts from
 * the current selection, wraps once and selects the match, and the found flag decides whether
 * closing restores the caret. After every search, every edit of the term and every change to the
 * document while shown, the count is rebuilt by scanning the whole document, for the label and for
 * what a screen reader is told.
 */
#include "Views/ZulEditorFindBar.h"

#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulMinimalIconButton.h"

#include "VeskKit/Design/VeskAnnouncer.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassInputField.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskSymbolLabel.h"
#include "VeskKit/Localization/VeskText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

ZulEditorFindBar::ZulEditorFindBar(SynchronizedComputationalTextView *textView, QWidget *parent)
    : QWidget(parent)
    , m_textView(textView)
    , m_language(VeskLanguage::en)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(new VeskSymbolLabel(QStringLiteral("magnifyingglass"), 11.5, QFont::Normal,
                                       VeskGlassTokens::textMuted(), this));
    m_field = veskGlassInputField(new QLineEdit(this), 7, 8, 3);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, VeskGlassTokens::textMuted());
    m_field->setPalette(palette);
    m_field->setMinimumWidth(60);
    // Enter, Escape and the find shortcut are taken here before the line edit sees them.
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_count = new QLabel(this);
    m_count->setFont(veskSystemFont(11, QFont::Medium));
    palette = m_count->palette();
    palette.setColor(QPalette::WindowText, VeskGlassTokens::textSecondary());
    m_count->setPalette(palette);
    row->addWidget(m_count);
    m_previous = new ZulMinimalIconButton(QStringLiteral("chevron.up"), 9.5, QFont::DemiBold, 20,
                                          VeskGlassTokens::textSecondary(), [this] { findNext(true); }, this);
    m_next = new ZulMinimalIconButton(QStringLiteral("chevron.down"), 9.5, QFont::DemiBold, 20,
                                      VeskGlassTokens::textSecondary(), [this] { findNext(false); }, this);
    m_close = new ZulMinimalIconButton(QStringLiteral("xmark"), 9, QFont::Bold, 20, veskColorFromHex(0xFFFFFF, 0.85),
                                       [this] { close(); }, this);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_close);

    // textEdited fires only for the user's typing, so the term that open copies from the selection
    // does not start another search.
    connect(m_field, &QLineEdit::textEdited, this, &ZulEditorFindBar::termEdited);
    if (m_textView) {
        // Edits made while the bar is open change how many matches there are.
        connect(m_textView->document(), &QTextDocument::contentsChanged, this, [this] {
            if (isVisible())
                refreshCount();
        });
    }
    // Fills in the texts and blanks the count; the bar stays hidden until open.
    setLanguage(m_language);
    hide();
}

void ZulEditorFindBar::setLanguage(VeskLanguage language)
{
    m_language = language;
    auto text = [language](const char *en, const char *tr) {
        return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), language);
    };
    m_field->setPlaceholderText(text("Find in note", "Notta bul"));
    m_field->setAccessibleName(m_field->placeholderText());
    m_previous->setToolTip(text("Previous Match (Shift+Enter)", "Önceki Eşleşme (Shift+Enter)"));
    m_next->setToolTip(text("Next Match (Enter)", "Sonraki Eşleşme (Enter)"));
    m_close->setToolTip(text("Close Find (Esc)", "Aramayı Kapat (Esc)"));
    refreshCount();
}

void ZulEditorFindBar::open()
{
    if (!m_textView)
        return;
    const QTextCursor cursor = m_textView->textCursor();
    // Only the first opening records the caret; opening again while shown keeps both it and the
    // found state.
    if (isHidden()) {
        m_caretBeforeOpening = cursor;
        m_found = false;
    }
    const QString selected = cursor.selectedText();
    // A selection across lines holds a paragraph separator, which a one-line field cannot show;
    // the field then keeps its last term.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        m_field->setText(selected);
        // The selection is itself a match, so closing leaves it selected.
        m_found = true;
    }
    show();
    // The keyboard first: a reader told of the selection before the focus
    // would leave the move unspoken.
    m_field->setFocus(Qt::OtherFocusReason);
    if (!m_field->text().isEmpty())
        m_field->selectAll();
    refreshCount();
}

void ZulEditorFindBar::close()
{
    hide();
    if (!m_textView)
        return;
    // If nothing was found since opening, the caret goes back; a null cursor means no caret was
    // ever recorded.
    if (!m_found && !m_caretBeforeOpening.isNull())
        m_textView->setTextCursor(m_caretBeforeOpening);
    m_textView->setFocus(Qt::OtherFocusReason);
}

bool ZulEditorFindBar::findNext(bool backward)
{
    if (!m_textView)
        return false;
    const QTextCursor cursor = m_textView->textCursor();
    // Starting past the current selection, from its end forward or its start backward, keeps the
    // same match from being found again; a match at 10–14 sends a forward search from 14.
    const bool found = select(backward ? cursor.selectionStart() : cursor.selectionEnd(), backward);
    refreshCount();
    // The match is selected in the text, which does not hold the keyboard:
    // the reader hears where it is from the count alone.
    VeskAnnouncer::announce(m_spokenCount, this);
    return found;
}

bool ZulEditorFindBar::select(int from, bool backward)
{
    const QString term = m_field->text();
    if (term.isEmpty())
        return m_found = false;
    QTextDocument *document = m_textView->document();
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor match = document->find(term, from, flags);
    if (match.isNull())
        match = document->find(term, backward ? document->characterCount() - 1 : 0, flags);
    m_found = !match.isNull();
    if (m_found) {
        m_textView->setTextCursor(match);
        m_textView->ensureCursorVisible();
    }
    return m_found;
}

void ZulEditorFindBar::termEdited()
{
    if (!m_textView)
        return;
    // Typing on in the field keeps the match where it starts, so a longer
    // term narrows the search instead of jumping past it.
    const QTextCursor cursor = m_textView->textCursor();
    // Searching from the start of the current match keeps it while it still matches: with "ab"
    // selected at 20–22 and "c" typed, "abc" is found at 20–23 if the text goes on with c. With no
    // match anywhere, the caret returns to where it stood at opening.
    if (!select(cursor.selectionStart(), false) && !m_caretBeforeOpening.isNull())
        m_textView->setTextCursor(m_caretBeforeOpening);
    refreshCount();
    // Told after a pause in typing rather than at once, as findNext does.
    VeskAnnouncer::announceAfterPause(m_spokenCount, this);
}

void ZulEditorFindBar::refreshCount()
{
    const QString term = m_field->text();
    m_spokenCount.clear();
    // No term or no view: the label, its name and the spoken text are all blank.
    if (term.isEmpty() || !m_textView) {
        m_count->clear();
        m_count->setAccessibleName(QString());
        return;
    }
    QTextDocument *document = m_textView->document();
    const QTextCursor current = m_textView->textCursor();
    int total = 0;
    int index = 0;
    // Each search resumes at the previous match's end, so matches do not overlap: "aa" counts
    // twice in "aaaa". The current match is the one whose bounds equal the selection's exactly; if
    // none does, index stays 0.
    for (QTextCursor match = document->find(term, 0); !match.isNull();
         match = document->find(term, match.selectionEnd())) {
        ++total;
        if (match.selectionStart() == current.selectionStart() && match.selectionEnd() == current.selectionEnd())
            index = total;
    }
    if (total == 0) {
        m_count->setText(veskText(QStringLiteral("No matches"), QStringLiteral("Eşleşme yok"), m_language));
        m_count->setAccessibleName(m_count->text());
        m_spokenCount = m_count->text();
        return;
    }
    // A dash stands for the place when the selection is not a match, as after the user moves the
    // caret or edits the text.
    const QString place = index > 0 ? QString::number(index) : QStringLiteral("–");
    m_count->setText(veskText(QStringLiteral("%1 of %2"), QStringLiteral("%1 / %2"), m_language)
                         .arg(place, QString::number(total)));
    // Said in words, "1 / 2" would be read as a fraction.
    const QString words = index > 0 ? veskText(QStringLiteral("%1 of %2"), QStringLiteral("%2 eşleşmeden %1"), m_language)
                                          .arg(index)
                                          .arg(total)
                                    : veskText(QStringLiteral("%1 matches"), QStringLiteral("%1 eşleşme"), m_language)
                                          .arg(total);
    m_count->setAccessibleName(words);
    m_spokenCount = words;
    // The match is selected in a text that does not hold the keyboard: its
    // line is told with it.
    if (index > 0) {
        // The cursor's block, numbered from 1; a block is a paragraph of the document, not a
        // wrapped visual line.
        const QTextBlock line = current.block();
        m_spokenCount += veskText(QStringLiteral(", line %1: "), QStringLiteral(", satır %1: "), m_language)
                             .arg(line.blockNumber() + 1) +
                         line.text().trimmed();
    }
}

bool ZulEditorFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward and any other Enter forward; the key is consumed, so
            // the line edit does nothing more with it.
            findNext(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Pressing the find shortcut again in the field reselects the term for retyping.
        if (key->matches(QKeySequence::Find)) {
            m_field->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZulEditorFindBar::keyPressEvent(QKeyEvent *event)
{
    // Escape on one of the bar's buttons, which leave it unhandled.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZulEditorFindBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A one-pixel bottom line divides the strip from the text below it.
    painter.fillRect(rect(), VeskGlassTokens::surface1());
    painter.fillRect(QRect(0, height() - 1, width(), 1), VeskGlassTokens::borderSubtle());
}

/*
 * Shows a row of chips for a note's sum, average, tasks and words, followed by a copy button and a
 * sticky button, all laid out left to right in one horizontal layout. Each setter stores its value
 * and calls refresh() only when the value changed. refresh() rebuilds every chip's parts, every
 * button's text and what is visible, then calls fitButtons(). fitButtons() checks whether the full
 * layout fits the widget's width and hides the button labels if it does not, and resizeEvent runs
 * the same check again. The formatted sum and average are kept in members so that a click copies
 * exactly the text on screen.
 */
#include "Views/ZulEditorStatusBar.h"

#include "Views/ZulEditorChip.h"

#include "Engine/ZulNumberFormatter.h"

#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskColorOpacity.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Localization/VeskText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

QFont chipFont(QFont::Weight weight)
{
    // A monospaced face gives every digit the same width, so figures of equal length take equal
    // room.
    return veskSystemFont(11, weight, VeskFontDesign::monospaced);
}

QFont buttonFont()
{
    return veskSystemFont(11, QFont::Medium);
}

} // namespace

const QColor &ZulEditorStatusBar::sumColour()
{
    // The function-local static is built on the first call and shared after that, so the returned
    // reference stays valid for the life of the program.
    static const QColor colour = veskColorFromHex(0xFFE066);
    return colour;
}

const QColor &ZulEditorStatusBar::averageColour()
{
    static const QColor colour = veskColorFromHex(0x7CA4FF);
    return colour;
}

ZulEditorStatusBar::ZulEditorStatusBar(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_sum = new ZulEditorChip(this);
    m_sum->setFill(veskColorFaded(sumColour(), 0.14));
    m_average = new ZulEditorChip(this);
    m_average->setFill(VeskGlassTokens::surface2());
    m_tasks = new ZulEditorChip(this);
    m_tasks->setFill(veskColorFaded(VeskGlassTokens::success(), 0.14));
    // Only the sum and average chips are connected to clicks below; the tasks and words chips are
    // set passive.
    m_tasks->setPassive(true);
    m_words = new ZulEditorChip(this);
    m_words->setPadding(0, 0);
    m_words->setPassive(true);
    // The text is left empty here because refresh() fills it in for the current language and mode.
    m_copy = new VeskButton(VeskGlassButtonStyle{false}, QString(), QStringLiteral("doc.on.doc"), this);
    m_copy->setLabelFont(buttonFont());
    m_sticky = new VeskButton(VeskGlassButtonStyle{false}, QString(), QString(), this);
    m_sticky->setLabelFont(buttonFont());

    // The sum and the average, which can be long, give way before the short
    // counts, ending in an ellipsis, once the buttons show only symbols.
    m_sum->setShrinkable(true);
    m_average->setShrinkable(true);
    m_layout->addWidget(m_sum);
    m_layout->addWidget(m_average);
    m_layout->addWidget(m_tasks);
    m_layout->addWidget(m_words);
    // The stretch pushes the two buttons to the right edge and leaves the chips on the left.
    m_layout->addStretch(1);
    m_layout->addWidget(m_copy);
    m_layout->addWidget(m_sticky);

    // The lambda reads m_sumText when the click happens, so it copies the value from the latest
    // refresh; the second argument names it in the confirmation, e.g. "Sum = 42".
    connect(m_sum, &QAbstractButton::clicked, this,
            [this] { emit copyRequested(m_sumText, QStringLiteral("Sum = ") + m_sumText); });
    connect(m_average, &QAbstractButton::clicked, this,
            [this] { emit copyRequested(m_averageText, QStringLiteral("Avg = ") + m_averageText); });
    connect(m_copy, &QAbstractButton::clicked, this, &ZulEditorStatusBar::copyWithResultsRequested);
    connect(m_sticky, &QAbstractButton::clicked, this, &ZulEditorStatusBar::stickyToggleRequested);
    // Fills the chips and button labels for the default summary, so the bar is complete before any
    // setter runs.
    refresh();
}

QString ZulEditorStatusBar::text(const char *en, const char *tr) const
{
    return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), m_language);
}

void ZulEditorStatusBar::setSummary(const NoteEvaluationSummary &summary)
{
    // Relies on the summary's equality operator, so an unchanged summary costs no relayout.
    if (summary == m_summary)
        return;
    m_summary = summary;
    refresh();
}

void ZulEditorStatusBar::setIsFloatingSticky(bool floating)
{
    if (floating == m_isFloatingSticky)
        return;
    m_isFloatingSticky = floating;
    refresh();
}

void ZulEditorStatusBar::setCompactMode(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    refresh();
}

void ZulEditorStatusBar::setLanguage(VeskLanguage language)
{
    if (language == m_language)
        return;
    m_language = language;
    refresh();
}

void ZulEditorStatusBar::refresh()
{
    m_layout->setSpacing(m_compact ? 6 : 10);
    if (m_compact)
        m_layout->setContentsMargins(10, 7, 10, 7);
    else
        m_layout->setContentsMargins(14, 9, 14, 9);

    const QColor muted = VeskGlassTokens::textMuted();
    const std::optional<double> sum = m_summary.totalNumericSum;
    // Without a sum, the text is left empty and the chip is hidden.
    m_sumText = sum ? ZulNumberFormatter::format(*sum, 2) : QString();
    m_sum->setVisible(sum.has_value());
    if (sum) {
        m_sum->setParts({{text("Sum", "Toplam"), {}, chipFont(QFont::Normal), muted},
                         {m_sumText, {}, chipFont(QFont::Bold), sumColour()}});
        m_sum->setHelpText(text("Click to copy document sum", "Toplamı kopyalamak için tıkla"));
        m_sum->setAccessibleDescription(text("Space copies the document sum", "Boşluk toplamı kopyalar"));
    }

    // The average is never taken over fewer than one number.
    const bool showAverage = sum && !m_compact && m_summary.numericCount >= 1;
    m_average->setVisible(showAverage);
    if (showAverage) {
        m_averageText = ZulNumberFormatter::format(*sum / double(m_summary.numericCount), 2);
        m_average->setParts({{text("Avg", "Ort"), {}, chipFont(QFont::Normal), muted},
                             {m_averageText, {}, chipFont(QFont::DemiBold), averageColour()}});
    } else {
        // Clearing the text means a hidden average never leaves a stale value behind for the click
        // handler.
        m_averageText.clear();
    }

    const bool showTasks = m_summary.totalTasks >= 1;
    m_tasks->setVisible(showTasks);
    if (showTasks) {
        // With 3 of 3 tasks done, the chip shows the filled checkmark and "Tasks 3/3"; with 2 of 3
        // done, it shows the checklist symbol and "Tasks 2/3".
        const bool allDone = m_summary.completedTasks == m_summary.totalTasks;
        m_tasks->setParts(
            {{{}, allDone ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checklist"),
              veskSystemFont(10, QFont::Normal), VeskGlassTokens::success()},
             {text("Tasks", "Görev") + QLatin1Char(' ') + QString::number(m_summary.completedTasks)
                  + QLatin1Char('/') + QString::number(m_summary.totalTasks),
              {}, chipFont(QFont::Medium), VeskGlassTokens::textPrimary()}});
    }

    m_words->setVisible(!m_compact);
    m_words->setParts({{QString::number(m_summary.wordCount) + QLatin1Char(' ') + text("Words", "Kelime"), {},
                        chipFont(QFont::Normal), muted}});

    m_copy->setText(m_compact ? text("Copy", "Kopyala") : text("Copy with Results", "Sonuçlarla Kopyala"));

    m_sticky->setVisible(!m_compact);
    // The symbol and label describe what a click will do in the current state, while setActive
    // marks whether the note is floating now.
    m_sticky->setActive(m_isFloatingSticky);
    if (m_isFloatingSticky) {
        m_sticky->setSymbol(QStringLiteral("rectangle.on.rectangle.slash"));
        m_sticky->setText(text("Unfloat Sticky", "Yapışkanı Kapat"));
    } else {
        m_sticky->setSymbol(QStringLiteral("macwindow.on.rectangle"));
        m_sticky->setText(text("Pin Sticky", "Yapışkan Yap"));
    }
    // Refitting is needed here because the label texts and hidden chips change the width the
    // layout wants; update() repaints the background, whose shade depends on the mode.
    fitButtons();
    update();
}

void ZulEditorStatusBar::fitButtons()
{
    // The sum and the average keep their whole numbers while the buttons'
    // labels can give way to symbols; only then do they shrink.
    for (VeskButton *button : {m_copy, m_sticky})
        button->setLabelHidden(false);
    // Both labels are shown first so the size hint measures them at full width; without this,
    // labels hidden once would never come back when there is room again. Invalidating makes the
    // layout recompute that hint.
    m_layout->invalidate();
    const bool fits = m_layout->sizeHint().width() <= width();
    // Both labels are hidden together whenever the full row is wider than the bar.
    for (VeskButton *button : {m_copy, m_sticky})
        button->setLabelHidden(!fits);
}

void ZulEditorStatusBar::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, then the fit is checked again against the new width.
    QWidget::resizeEvent(event);
    fitButtons();
}

void ZulEditorStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bar's only drawing is a translucent black wash, at 0.10 alpha in compact mode and 0.18
    // otherwise.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, m_compact ? 0.10 : 0.18));
}

QList<QWidget *> ZulEditorStatusBar::tabStops() const
{
    return {m_sum, m_average, m_copy, m_sticky};
}

/*
 * Builds and runs the tray popover: a fixed-width column holding a header with the total chip, a
 * scratch editor with its result list, two action buttons and a footer. Typed text goes to the
 * view model through takeScratchText, and the view model's change signals come back through the
 * lambdas connected at the end of the constructor. Those lambdas call refreshSummary,
 * refreshNoteCount and refreshTexts to rebuild what is shown. The m_writingScratch flag stops the
 * view model's echo of an edit from being written back into the editor. The helper widgets in the
 * anonymous namespace draw the capsules, dividers and wells, and ResultList gives the results
 * their keyboard and screen-reader behaviour.
 */
#include "Views/MenuBarZulPopoverView.h"

#include "Engine/ZulNumberFormatter.h"
#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskAnnouncer.h"
#include "VeskKit/Design/VeskBrandMark.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskFeedbackButton.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskLabel.h"
#include "VeskKit/Design/VeskTextLine.h"
#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/Utilities/VeskAppVersion.h"
#include "ViewModels/ZulStudioViewModel.h"
#include "Views/EvaluatedLineKindBadgeColor.h"
#include "Views/EvaluatedLineSpokenText.h"
#include "Views/ZulCaretLineResult.h"
#include "Views/ZulVibrancyView.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Height of the editor alone. The well around it adds the editor box's 6-pixel margins on each
// side, so the well is fixed at 82 + 12 = 94.
constexpr int kEditorHeight = 82;
// What a result row keeps for its line, however long the result.
constexpr int kRawLineMinimumWidth = 88;

// A borderless button showing one line of text, optionally on a capsule.
// Given less room than its text needs it ends the text in an ellipsis and
// shows it whole as its tooltip.
class TextButton : public QAbstractButton
{
public:
    // Takes no focus and keeps its size hint exactly until a caller changes that. The total chip
    // switches to tab focus, and result buttons call setShrinkable.
    TextButton(const QFont &font, const QColor &colour, QWidget *parent) : QAbstractButton(parent), m_colour(colour)
    {
        setFont(font);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The padding is added on each side. updateGeometry makes the layout ask for the new size
    // hint.
    void setCapsule(const QColor &fill, qreal horizontal, qreal vertical)
    {
        m_fill = fill;
        m_padding = QSizeF(horizontal, vertical);
        updateGeometry();
    }

    // The natural size is the text's advance plus both paddings, rounded up. For example, text
    // 50.3 wide with a horizontal padding of 7 gives ceil(50.3 + 14) = 65.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 2 * m_padding.width())),
                     int(std::ceil(metrics.height() + 2 * m_padding.height())));
    }

    // The narrowest width is one ellipsis character plus both paddings. A shrinkable button can be
    // squeezed down to that and show only the mark.
    QSize minimumSizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(QChar(0x2026)) + 2 * m_padding.width())),
                     sizeHint().height());
    }

    // Maximum lets the layout narrow the button below its text width, down to minimumSizeHint, but
    // never widen it.
    void setShrinkable()
    {
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    // Elides to the width left inside the paddings. Painting and the tooltip both use this, so
    // they always agree on whether the text was cut.
    QString shownText() const
    {
        return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, width() - 2 * m_padding.width());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        // With the default transparent fill, no capsule is drawn. A corner radius of half the
        // height gives fully round ends.
        if (m_fill.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fill);
            painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        }
        QColor colour = m_colour;
        // While pressed, the text keeps 70% of its alpha; an opaque colour drops to 0.7.
        if (isDown())
            colour.setAlphaF(colour.alphaF() * 0.7f);
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, shownText());
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        // Elision depends on the width, so the tooltip is decided again on each resize. It stays
        // empty while the whole text fits.
        setToolTip(shownText() == text() ? QString() : text());
    }

private:
    QColor m_colour;
    QColor m_fill = Qt::transparent;
    QSizeF m_padding;
};

// A full-width divider.
class Divider : public QWidget
{
public:
    // Only the height is fixed; the width comes from the layout.
    explicit Divider(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), veskColorFromHex(0xFFFFFF, 0.12));
    }
};

// A rectangle of the label colour at low opacity behind its text, on the
// popover's tint made opaque.
class Well : public QWidget
{
public:
    Well(qreal opacity, QWidget *parent) : QWidget(parent), m_opacity(opacity) {}

protected:
    // The opaque tint goes down first and the overlay at m_opacity on top of it, both clipped to
    // the same 8-pixel rounded shape.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, ZulVibrancyView::underTextTint(ZulVisualEffectMaterial::popover));
        painter.fillPath(shape, veskColorFromHex(0xFFFFFF, m_opacity));
    }

private:
    qreal m_opacity;
};

// The listed results, as the keyboard meets them: one stop that starts at
// the result of the caret's line (or the next one listed below it), Up,
// Down, Home and End move among the rows, Space or Enter copies the row's
// result as a click on it does, and Escape goes back into the text at that
// line. A screen reader meets each row as an item of the list.
class ResultList : public Well, public VeskAccessibleParts
{
public:
    // The well is painted at 0.04, fainter than the editor's 0.06. Tab focus means only the
    // keyboard brings focus here; clicks land on the row buttons.
    ResultList(QPlainTextEdit *text, QWidget *parent) : Well(0.04, parent), m_text(text)
    {
        setFocusPolicy(Qt::TabFocus);
        VeskAccessibleControl::setRole(this, QAccessible::List);
    }

    // Called with a row's formatted result on Space, Enter or an accessibility press. If it is
    // unset, those presses do nothing.
    std::function<void(const QString &)> onCopy;

    // lines and rows must line up index by index. The clamp keeps the keyboard row inside a shrunk
    // list: index 4 with two lines becomes 1, and an empty list gives 0.
    void setRows(const QList<EvaluatedLine> &lines, const QList<QWidget *> &rows, VeskLanguage language)
    {
        m_lines = lines;
        m_rows = rows;
        m_language = language;
        m_keyboard = std::clamp<qsizetype>(m_keyboard, 0, std::max<qsizetype>(0, m_lines.size() - 1));
        update();
        VeskAccessibleControl::partsChanged(this);
    }

    int accessiblePartCount() const override { return int(m_lines.size()); }
    // index must be valid for m_lines. A rectangle is reported only when the row widget exists,
    // and only a focused list marks a row as holding the keyboard.
    VeskAccessiblePart accessiblePart(int index) const override
    {
        VeskAccessiblePart part;
        part.role = QAccessible::ListItem;
        part.name = spokenText(m_lines.at(index), m_language);
        part.description = veskText(QStringLiteral("Enter copies "), QStringLiteral("Enter ile kopyalanır: "),
                                    m_language) + m_lines.at(index).formattedResult;
        if (index < m_rows.size() && m_rows.at(index))
            part.rect = m_rows.at(index)->geometry();
        part.hasKeyboard = hasFocus() && index == m_keyboard;
        return part;
    }
    // The bounds check makes Space or Enter on an empty list, where m_keyboard is 0, do nothing.
    void pressAccessiblePart(int index) override
    {
        if (index >= 0 && index < m_lines.size() && onCopy)
            onCopy(m_lines.at(index).formattedResult);
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        Well::focusInEvent(event);
        const qint64 caret = m_text->textCursor().blockNumber();
        const auto below = std::find_if(m_lines.cbegin(), m_lines.cend(),
                                        [caret](const EvaluatedLine &line) { return line.lineIndex >= caret; });
        m_keyboard = below == m_lines.cend() ? std::max<qsizetype>(0, m_lines.size() - 1) : below - m_lines.cbegin();
        update();
        VeskAccessibleControl::partsChangedAfterFocus(this);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Well::focusOutEvent(event);
        update();
        VeskAccessibleControl::partsChanged(this);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // last is -1 for an empty list. Down and End then give -1 and are dropped below, and
        // Escape fails its check.
        const qsizetype last = m_lines.size() - 1;
        qsizetype next = m_keyboard;
        switch (event->key()) {
        case Qt::Key_Up: next = std::max<qsizetype>(0, m_keyboard - 1); break;
        case Qt::Key_Down: next = std::min(last, m_keyboard + 1); break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = last; break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pressAccessiblePart(int(m_keyboard));
            return;
        case Qt::Key_Escape:
            if (m_keyboard <= last) {
                const QTextBlock block = m_text->document()->findBlockByNumber(int(m_lines.at(m_keyboard).lineIndex));
                m_text->setFocus(Qt::OtherFocusReason);
                // Leaves the caret alone when it is already on that line, so its column is kept;
                // otherwise it goes to the start of the line.
                if (block.isValid() && m_text->textCursor().block() != block)
                    m_text->setTextCursor(QTextCursor(block));
            }
            return;
        default:
            // Any other key goes to the base class.
            Well::keyPressEvent(event);
            return;
        }
        // A negative next only comes from an empty list. An unchanged row needs no repaint or
        // accessibility update.
        if (next < 0 || next == m_keyboard)
            return;
        m_keyboard = next;
        update();
        VeskAccessibleControl::partsChanged(this);
    }
    void paintEvent(QPaintEvent *event) override
    {
        Well::paintEvent(event);
        if (!hasFocus() || m_keyboard >= m_rows.size() || !m_rows.at(m_keyboard))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ring reaches 4 pixels past the row on each side and 2 above and below, with a radius
        // of 5.
        VeskFocusRing::paint(painter, QRectF(m_rows.at(m_keyboard)->geometry()).adjusted(-4, -2, 4, 2), 5);
    }

private:
    // The editor whose caret picks the starting row and which Escape returns to. The list does not
    // own it.
    QPlainTextEdit *m_text;
    QList<EvaluatedLine> m_lines;
    QList<QWidget *> m_rows;
    VeskLanguage m_language = VeskLanguage::en;
    // Index into m_lines of the row that holds the keyboard.
    qsizetype m_keyboard = 0;
};

// The title starts empty. refreshTexts sets the titles in the current language.
VeskButton *makeButton(const QString &symbol, qreal fontSize, QWidget *parent)
{
    auto *button = new VeskButton(VeskGlassButtonStyle{false}, QString(), symbol, parent);
    button->setLabelFont(veskSystemFont(fontSize, QFont::Medium));
    return button;
}

} // namespace

// The order of construction matters. refreshTexts, run last, uses every widget and m_caretResult,
// so all must exist first. The view model signals are connected only when a view model is given.
MenuBarZulPopoverView::MenuBarZulPopoverView(ZulStudioViewModel *viewModel, std::function<void()> onOpenStudio,
                                             const QColor &accent, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_onOpenStudio(std::move(onOpenStudio)), m_accent(accent)
{
    // The default quits the application. The member is public so it can be replaced.
    terminateAction = [] { QCoreApplication::quit(); };
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(contentWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new VeskBrandMark(18, VeskBrandMarkStyle::currentApp(), this));
    header->addWidget(veskMakeLabel(veskSystemFont(13.5, QFont::Bold), VeskGlassTokens::textPrimary(), this));
    // itemAt(1) is the label added just after the brand mark, so nothing may be inserted between
    // them.
    static_cast<QLabel *>(header->itemAt(1)->widget())->setText(QStringLiteral("VeskZul"));
    header->addStretch(1);
    // Kept so refreshTexts can put a rebuilt feedback button back at the same index.
    m_header = header;
    header->addWidget(makeFeedbackButton());
    auto *chip = new TextButton(veskSystemFont(11, QFont::Bold, VeskFontDesign::monospaced), m_accent, this);
    QColor chipFill = m_accent;
    // The capsule is the accent colour at 16% alpha.
    chipFill.setAlphaF(0.16f);
    chip->setCapsule(chipFill, 7, 2);
    // The total is a stop of its own, after the results.
    chip->setFocusPolicy(Qt::TabFocus);
    VeskFocusRing::attach(chip, -1);
    // The handler reads the summary at click time rather than the chip's text, so the "Σ " prefix
    // is never copied. Nothing is copied when there is no total.
    connect(chip, &QAbstractButton::clicked, this, [this] {
        if (!m_viewModel)
            return;
        // Formatted again at two fraction digits, whatever the list shows.
        if (const std::optional<double> total = m_viewModel->quickScratchSummary().totalNumericSum)
            m_viewModel->copyToClipboard(ZulNumberFormatter::format(*total, 2), std::nullopt);
    });
    m_totalChip = chip;
    header->addWidget(chip);
    column->addLayout(header);

    column->addWidget(new Divider(this));

    // Scratch calculator.
    auto *scratch = new QVBoxLayout;
    scratch->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    m_title = veskMakeLabel(veskSystemFont(11, QFont::DemiBold), VeskGlassTokens::textPrimary(), this);
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    m_saveNote = makeButton(QString(), 10.5, this);
    connect(m_saveNote, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->promoteQuickScratchToNote();
    });
    titleRow->addWidget(m_saveNote);
    scratch->addLayout(titleRow);

    // The editor's well is a little brighter (0.06) than the result list's (0.04).
    auto *editorWell = new Well(0.06, this);
    auto *editorBox = new QVBoxLayout(editorWell);
    editorBox->setContentsMargins(6, 6, 6, 6);
    m_editor = new QPlainTextEdit(editorWell);
    m_editor->setFrameShape(QFrame::NoFrame);
    // The text wraps and scrolls with the cursor and the wheel; a bar would
    // crowd the small field (and a long word would bring up a sideways one).
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setFont(veskSystemFont(12, QFont::Normal, VeskFontDesign::monospaced));
    // The viewport, the editor and a transparent Base colour must all stay unfilled for the well's
    // rounded fill to show behind the text.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    QPalette editorPalette = m_editor->palette();
    editorPalette.setColor(QPalette::Base, Qt::transparent);
    editorPalette.setColor(QPalette::Text, VeskGlassTokens::textPrimary());
    m_editor->setPalette(editorPalette);
    // A calculator's lines need no tab: Tab goes on to the next control,
    // and Ctrl+Tab to the results, as from a note's text.
    m_editor->setTabChangesFocus(true);
    // Lets eventFilter handle Ctrl+Tab and Ctrl+Shift+Tab before the editor does.
    m_editor->installEventFilter(this);
    editorBox->addWidget(m_editor);
    editorWell->setFixedHeight(kEditorHeight + 12);
    // This also fires for setPlainText from the view model. takeScratchText then finds equal text
    // and returns.
    connect(m_editor, &QPlainTextEdit::textChanged, this, &MenuBarZulPopoverView::takeScratchText);
    scratch->addWidget(editorWell);

    auto *results = new ResultList(m_editor, this);
    results->onCopy = [this](const QString &copied) {
        if (m_viewModel)
            m_viewModel->copyToClipboard(copied, std::nullopt);
    };
    m_resultList = results;
    // The layout belongs to the list. refreshSummary empties and refills it on every summary
    // change.
    m_resultLayout = new QVBoxLayout(m_resultList);
    m_resultLayout->setContentsMargins(8, 6, 8, 6);
    m_resultLayout->setSpacing(4);
    scratch->addWidget(m_resultList);
    column->addLayout(scratch);

    column->addWidget(new Divider(this));

    // Actions.
    auto *actions = new QHBoxLayout;
    actions->setSpacing(6);
    m_edgeDrawer = makeButton(QStringLiteral("sidebar.right"), 11, this);
    m_edgeDrawer->setProminentTint(m_accent);
    connect(m_edgeDrawer, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->toggleEdgeDrawer();
    });
    m_sticky = makeButton(QStringLiteral("macwindow.on.rectangle"), 11, this);
    connect(m_sticky, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->createAndFloatStickyNote();
    });
    actions->addWidget(m_edgeDrawer);
    actions->addWidget(m_sticky);
    actions->addStretch(1);
    column->addLayout(actions);

    column->addWidget(new Divider(this));

    // Footer.
    auto *footer = new QHBoxLayout;
    m_openStudio = makeButton(QString(), 11, this);
    connect(m_openStudio, &QAbstractButton::clicked, this, [this] {
        if (m_onOpenStudio)
            m_onOpenStudio();
    });
    m_noteCount = veskMakeLabel(veskSystemFont(10.5, QFont::Normal, VeskFontDesign::monospaced),
                            VeskGlassTokens::textSecondary(), this);
    m_quit = makeButton(QString(), 11, this);
    connect(m_quit, &QAbstractButton::clicked, this, [this] {
        if (terminateAction)
            terminateAction();
    });
    footer->addWidget(m_openStudio);
    footer->addStretch(1);
    footer->addWidget(m_noteCount);
    footer->addStretch(1);
    footer->addWidget(m_quit);
    column->addLayout(footer);
    // The text first, its results and their total next, then the rest as
    // it reads.
    QWidget *order[] = {m_editor, m_resultList, m_totalChip, m_saveNote, m_edgeDrawer, m_sticky, m_openStudio, m_quit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The lookup searches all of the summary's lines, not only the listed five. It returns nothing
    // when there is no view model or the line has no result.
    m_caretResult = new ZulCaretLineResult(
        m_editor, [this] { return qint64(m_editor->textCursor().blockNumber()); },
        [this](qint64 lineIndex) -> std::optional<EvaluatedLine> {
            if (!m_viewModel)
                return std::nullopt;
            for (const EvaluatedLine &line : m_viewModel->quickScratchSummary().lines) {
                if (line.lineIndex == lineIndex)
                    return line;
            }
            return std::nullopt;
        },
        this);

    if (m_viewModel) {
        // This fires textChanged, and takeScratchText finds the same text and writes nothing.
        m_editor->setPlainText(m_viewModel->quickScratchText());
        connect(m_viewModel, &ZulStudioViewModel::quickScratchTextChanged, this, [this] {
            // Skips its own write and identical text. setPlainText would otherwise send the caret
            // to the start and clear the editor's undo history.
            if (m_writingScratch || m_editor->toPlainText() == m_viewModel->quickScratchText())
                return;
            m_editor->setPlainText(m_viewModel->quickScratchText());
        });
        connect(m_viewModel, &ZulStudioViewModel::quickScratchSummaryChanged, this, [this] {
            refreshSummary();
            // The rows are rebuilt before the caret line's result is told the results changed.
            m_caretResult->resultsChanged();
        });
        // The note's id is ignored; only the count is shown.
        for (auto signal : {&ZulStudioViewModel::noteAdded, &ZulStudioViewModel::noteRemoved})
            connect(m_viewModel, signal, this, [this](const QUuid &) { refreshNoteCount(); });
        connect(m_viewModel, &ZulStudioViewModel::notesReset, this, &MenuBarZulPopoverView::refreshNoteCount);
        connect(m_viewModel, &ZulStudioViewModel::languageChanged, this, &MenuBarZulPopoverView::refreshTexts);
        connect(m_viewModel, &ZulStudioViewModel::lineResultRequested, this, [this] {
            // Spoken only when the editor's window is the active one.
            if (m_editor->isActiveWindow())
                m_caretResult->speak();
        });
        // Copies and saves made here are told here: the studio that shows
        // the toast may well be closed.
        connect(m_viewModel, &ZulStudioViewModel::toastMessageChanged, this, [this] {
            // Announced only while the popover is active and a message is present.
            if (isActiveWindow() && m_viewModel->toastMessage())
                VeskAnnouncer::announce(*m_viewModel->toastMessage(), this);
        });
    }
    // Fills every title and builds the first summary, even without a view model.
    refreshTexts();
}

QAbstractButton *MenuBarZulPopoverView::totalChip() const
{
    // isVisibleTo checks visibility relative to the popover, so it answers even before the popover
    // itself is shown.
    return m_totalChip->isVisibleTo(const_cast<MenuBarZulPopoverView *>(this)) ? m_totalChip : nullptr;
}

QString MenuBarZulPopoverView::noteCountText() const
{
    return m_noteCount->text();
}

QString MenuBarZulPopoverView::titleText() const
{
    return m_title->text();
}

// Only spaces and tabs are trimmed, and inner spacing stays. For example, "\t 12 + 3  " becomes
// "12 + 3", and an all-blank line becomes empty.
QString MenuBarZulPopoverView::displayedRawLine(const QString &rawLine)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = rawLine.size();
    while (start < end && blank(rawLine.at(start)))
        ++start;
    while (end > start && blank(rawLine.at(end - 1)))
        --end;
    return rawLine.mid(start, end - start);
}

bool MenuBarZulPopoverView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // Ctrl+Tab goes into the results, or to the next control in the chain when no results are
        // shown. The key is consumed either way.
        if (key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
            if (m_resultList->isVisible())
                m_resultList->setFocus(Qt::TabFocusReason);
            else
                focusNextPrevChild(true);
            return true;
        }
        // Shift+Tab may arrive as Backtab or as Tab with Shift, so both forms are checked. Only
        // with Control held is the key taken here; otherwise the editor's own tab-changes-focus
        // handles it.
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers.testFlag(Qt::ShiftModifier))) {
            if (modifiers.testFlag(Qt::ControlModifier)) {
                focusNextPrevChild(false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MenuBarZulPopoverView::takeScratchText()
{
    if (!m_viewModel)
        return;
    const QString text = m_editor->toPlainText();
    if (text == m_viewModel->quickScratchText())
        return;
    // The flag is raised around the write so the view model's text signal is not copied back into
    // the editor.
    m_writingScratch = true;
    m_viewModel->setQuickScratchText(text);
    m_writingScratch = false;
}

void MenuBarZulPopoverView::refreshSummary()
{
    if (!m_viewModel)
        return;
    const NoteEvaluationSummary &summary = m_viewModel->quickScratchSummary();
    const VeskLanguage language = m_viewModel->language();
    // The chip is shown only while a total exists. When hidden, it keeps its last text.
    m_totalChip->setVisible(summary.totalNumericSum.has_value());
    if (summary.totalNumericSum) {
        const QString total = ZulNumberFormatter::format(*summary.totalNumericSum, 2);
        m_totalChip->setText(QStringLiteral("Σ ") + total);
        m_totalChip->setAccessibleName(veskText(QStringLiteral("Total "), QStringLiteral("Toplam "), language) + total);
    }
    // The text width may have changed, so the header must ask for the chip's size again.
    m_totalChip->updateGeometry();

    // Rows are few; rebuilding them is simpler than matching them up.
    while (QLayoutItem *item = m_resultLayout->takeAt(0)) {
        // Deleting the row widget also deletes its raw label and result button. That is why both
        // pointer lists are cleared next.
        delete item->widget();
        delete item;
    }
    m_rowLines.clear();
    m_rowResults.clear();
    // At most listedResults rows are shown; eight evaluated lines give five rows.
    const qsizetype shown = std::min<qsizetype>(summary.lines.size(), listedResults);
    QList<QWidget *> rows;
    for (qsizetype i = 0; i < shown; ++i) {
        const EvaluatedLine &line = summary.lines.at(i);
        auto *rowWidget = new QWidget(m_resultList);
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *raw = new VeskTextLine(displayedRawLine(line.rawLine),
                                     veskSystemFont(10.5, QFont::Normal, VeskFontDesign::monospaced),
                                     VeskGlassTokens::textSecondary(), rowWidget);
        // The raw line takes the leftover width but never less than 88 pixels. A long result
        // therefore elides its button before the raw text drops below that.
        raw->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        raw->setMinimumWidth(kRawLineMinimumWidth);
        auto *result = new TextButton(veskSystemFont(11, QFont::Bold, VeskFontDesign::monospaced),
                                      badgeColor(line.kind), rowWidget);
        result->setShrinkable();
        result->setText(line.formattedResult);
        result->setAccessibleName(spokenText(line, language));
        // Captured by value, so a click copies the result as it was when the row was built.
        const QString copied = line.formattedResult;
        connect(result, &QAbstractButton::clicked, this, [this, copied] {
            if (m_viewModel)
                m_viewModel->copyToClipboard(copied, std::nullopt);
        });
        row->addWidget(raw, 1);
        row->addWidget(result);
        m_resultLayout->addWidget(rowWidget);
        rows.append(rowWidget);
        m_rowLines.append(raw);
        m_rowResults.append(result);
    }
    // m_resultList is only ever the ResultList made in the constructor. mid keeps the lines
    // index-aligned with the rows.
    static_cast<ResultList *>(m_resultList)->setRows(summary.lines.mid(0, shown), rows, language);
    // An empty list is hidden, so Ctrl+Tab from the editor skips it.
    m_resultList->setVisible(shown > 0);
}

void MenuBarZulPopoverView::refreshNoteCount()
{
    // Without a view model, the current language is used and the count is 0.
    const VeskLanguage language = m_viewModel ? m_viewModel->language() : VeskLanguage::current();
    const qsizetype count = m_viewModel ? m_viewModel->notes().size() : 0;
    m_noteCount->setText(QString::number(count) + QLatin1Char(' ') +
                         veskText(QStringLiteral("notes"), QStringLiteral("not"), language));
}

QWidget *MenuBarZulPopoverView::makeFeedbackButton()
{
    const VeskLanguage language = m_viewModel ? m_viewModel->language() : VeskLanguage::current();
    m_feedback = new VeskFeedbackButton(
        QStringLiteral("VeskZul"),
        VeskAppVersion::current(VeskBundle::main(), QStringLiteral("1.0.0"), QStringLiteral("100")),
        VeskFeedbackKind::feature, language, VeskFeedbackButtonStyle::compactIcon, std::nullopt, this);
    return m_feedback;
}

void MenuBarZulPopoverView::refreshTexts()
{
    const VeskLanguage language = m_viewModel ? m_viewModel->language() : VeskLanguage::current();
    // The feedback button takes its language once; a new language needs a new button.
    if (m_feedback && m_feedback->language() != language) {
        // The index must be read before the delete, since the destroyed button leaves the layout.
        const int at = m_header->indexOf(m_feedback);
        delete m_feedback;
        m_header->insertWidget(at, makeFeedbackButton());
    }
    // Picks one of the two UTF-8 strings by the current language.
    auto text = [language](const char *en, const char *tr) {
        return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), language);
    };
    m_title->setText(text("Instant Scratch Calculator", "Anlık Hesaplamalı Karalama"));
    m_saveNote->setText(text("Save Note", "Nota Kaydet"));
    m_edgeDrawer->setText(text("Edge Drawer", "Çekmece"));
    m_sticky->setText(text("Sticky", "Yapışkan"));
    m_openStudio->setText(text("Open Studio", "Stüdyoyu Aç"));
    m_quit->setText(text("Quit", "Çıkış"));
    // The editor is named after the title, so the title must be set first.
    m_editor->setAccessibleName(m_title->text());
    m_resultList->setAccessibleName(text("Results", "Sonuçlar"));
    m_caretResult->setLanguage(language);
    refreshNoteCount();
    // Runs last so the rows and the total's spoken names are rebuilt in the new language.
    refreshSummary();
}

void MenuBarZulPopoverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath shape;
    // Insetting by half a pixel keeps the 1-pixel border stroke inside the widget instead of
    // clipping half of it.
    shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    QColor ground = ZulVibrancyView::materialTint(ZulVisualEffectMaterial::popover);
    // Nothing shows through a tray popup on most desktops: keep it legible.
    ground.setAlphaF(std::max(ground.alphaF(), 0.94f));
    painter.fillPath(shape, ground);
    painter.setPen(QPen(VeskGlassTokens::borderSubtle(), 1));
    painter.drawPath(shape);
}

/*
 * Builds a scrolling panel of three glass cards (version summary, release history, runtime logs),
 * with a header carrying the brand mark and a close button only when an onClose callback is given.
 * The constructor makes each card, then chains the Tab order from the member pointers those make
 * functions set, so they must run first. Data comes in through reloadAll on each non-spontaneous
 * show: release records from the bundle, else the fallback list, and recent log entries at the
 * chosen level. rebuildReleaseRows and rebuildEntryRows then clear and refill each
 * VeskReadingList, giving every row one spoken sentence. The level filter acts as a radio group:
 * one segment is the Tab stop, the arrows choose, and choosing reloads the entries.
 */
#include "VeskKit/Design/VeskVersionAndLogsView.h"

#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskAnnouncer.h"
#include "VeskKit/Design/VeskAppLoggerReveal.h"
#include "VeskKit/Design/VeskBrandMark.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorOpacity.h"
#include "VeskKit/Design/VeskContinuousShape.h"
#include "VeskKit/Design/VeskFeedbackButton.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassCard.h"
#include "VeskKit/Design/VeskGlassScrollBar.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskGroundBackground.h"
#include "VeskKit/Design/VeskReadingList.h"
#include "VeskKit/Design/VeskSymbol.h"
#include "VeskKit/Design/VeskSymbolButton.h"
#include "VeskKit/Design/VeskSymbolLabel.h"
#include "VeskKit/Design/VeskVersionBadge.h"
#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/Utilities/VeskAppLogger.h"
#include "VeskKit/Utilities/VeskReleaseLogReader.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QHash>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Text from files and log lines is never read as markup.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, const QString &objectName,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    // The format is set before the text, so the text is never parsed as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    QPalette palette = label->palette();
    // WindowText and Text both take the colour, so the label shows it whichever of the two roles
    // draws it.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
    label->setObjectName(objectName);
    return label;
}

// A title a reader can tell from the text under it.
QLabel *asHeading(QLabel *label)
{
    VeskAccessibleControl::setRole(label, QAccessible::Heading);
    // The name is copied from the text at this moment; a later setText does not change it.
    label->setAccessibleName(label->text());
    return label;
}

QLabel *wrappingLabel(const QString &text, const QFont &font, const QColor &colour, const QString &objectName)
{
    QLabel *label = plainLabel(text, font, colour, objectName);
    label->setWordWrap(true);
    // Never wider than the card: a long word is cut at the edge rather than
    // pushing the whole panel sideways.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Height follows the width the layout gives, as word wrapping needs.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    // With the Ignored policy this lets the layout give the label any width down to zero.
    label->setMinimumWidth(0);
    return label;
}

QHBoxLayout *row(int spacing, int left = 0, int top = 0, int right = 0, int bottom = 0)
{
    // The layout is made without a parent; each caller either sets it on a widget or adds it to
    // another layout.
    auto *layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

// A symbol followed by its title, as one label. A narrow panel wraps a
// long title instead of pushing the controls beside it out of view.
class SymbolTitle : public QWidget {
public:
    SymbolTitle(const QString &symbol, const QString &title, const QFont &font, const QColor &colour,
                const QString &objectName)
    {
        // The gap scales with the font: a 17-pixel font gives lround(7.65) = 8 pixels between
        // symbol and title.
        auto *layout = row(int(std::lround(veskFontPixelSize(font) * 0.45)));
        setLayout(layout);
        // The symbol takes the title's pixel size and weight so the two match.
        m_symbol = new VeskSymbolLabel(symbol, veskFontPixelSize(font), QFont::Weight(font.weight()), colour);
        // Top alignment keeps the symbol beside the first line when the title wraps.
        layout->addWidget(m_symbol, 0, Qt::AlignTop);
        m_label = asHeading(plainLabel(title, font, colour, objectName));
        m_label->setWordWrap(true);
        // Stretch 1 gives the title all the width the symbol leaves.
        layout->addWidget(m_label, 1);
    }

    // The width that shows the whole title on one line.
    int oneLineWidth() const
    {
        // The sum is text advance, symbol width, layout spacing, the label's contents margins and
        // twice its margin, plus one pixel; TitleAndControlsLayout compares the room it has
        // against it.
        const int text = int(std::ceil(QFontMetricsF(m_label->font()).horizontalAdvance(m_label->text())));
        const QMargins margins = m_label->contentsMargins();
        return m_symbol->sizeHint().width() + layout()->spacing() + text + margins.left() + margins.right()
               + 2 * m_label->margin() + 1;
    }

private:
    QWidget *m_symbol = nullptr;
    QLabel *m_label = nullptr;
};

QWidget *symbolTitle(const QString &symbol, const QString &title, const QFont &font, const QColor &colour,
                     const QString &objectName)
{
    // Returned as a plain widget; TitleAndControlsLayout finds the SymbolTitle again with
    // dynamic_cast to ask its one-line width.
    return new SymbolTitle(symbol, title, font, colour, objectName);
}

// A rounded, filled backing for a row or chip.
class FilledBox : public QWidget {
public:
    FilledBox(const QColor &fill, qreal radius) : m_fill(fill), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The border colour is transparent, so only the rounded fill shows.
        veskPaintGlassShape(painter, QRectF(rect()), m_radius, m_fill, Qt::transparent);
    }

private:
    QColor m_fill;
    qreal m_radius;
};

// One choice of the level filter: the chosen segment is lit like an active
// glass button; the others show only their text.
class FilterSegment : public QAbstractButton {
public:
    explicit FilterSegment(const QString &title)
    {
        setText(title);
        setCheckable(true);
        // Every segment starts as a Tab stop; syncFilterStop later leaves only the checked one as
        // one.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // One of the four is always chosen.
        VeskAccessibleControl::setRole(this, QAccessible::RadioButton);
    }

    static QFont segmentFont() { return veskTextStyleFont(VeskTextStyle::caption, QFont::Medium); }

    QSize sizeHint() const override
    {
        // The hint is the text advance plus 12 and the line height plus 8, but the view fixes each
        // segment's width, which is why paintEvent elides.
        return {int(std::ceil(QFontMetricsF(segmentFont()).horizontalAdvance(text()) + 12)),
                int(std::ceil(QFontMetricsF(segmentFont()).height() + 8))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A pressed segment is drawn dimmed as a whole, text included.
        if (isDown())
            painter.setOpacity(VeskGlassButtonStyle::pressedOpacity);
        const QRectF bounds(rect());
        // Only the checked segment gets the glass shape; the others are bare text on the track.
        if (isChecked())
            veskPaintGlassShape(painter, bounds, 6, VeskGlassTokens::surface3(), VeskGlassTokens::borderStrong());
        painter.setFont(segmentFont());
        painter.setPen(isChecked() ? VeskGlassTokens::textPrimary() : VeskGlassTokens::textSecondary());
        // Eliding to the width less 4 keeps a label longer than its fixed width from running to
        // the edges.
        const QString shown = QFontMetricsF(segmentFont()).elidedText(text(), Qt::ElideRight, bounds.width() - 4);
        painter.drawText(bounds, Qt::AlignCenter, shown);
    }
};

// A title and its controls on one line, the title taking what the controls
// leave. When that is too little for the title to read on one line (a
// title wrapped beside its controls reads as a column of words), the
// controls move to a line of their own beneath it, at the trailing edge: the
// row never grows wider than its card.
class TitleAndControlsLayout : public QLayout {
public:
    explicit TitleAndControlsLayout(int spacing)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(spacing);
    }
    ~TitleAndControlsLayout() override
    {
        // Deleting a widget item leaves its widget to the widget that owns it; only the items
        // themselves are freed here.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    // Order matters: the first item added is taken as the title, the second as the controls, and
    // arrange ignores any others.
    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // QList::value gives nullptr for an index out of range, as itemAt must.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // heightForWidth runs arrange without placing anything, so the height reported always matches
    // the layout setGeometry would choose.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        // With fewer than two items every size is empty and arrange returns 0.
        if (m_items.size() < 2)
            return {};
        const QSize title = m_items[0]->sizeHint();
        const QSize controls = m_items[1]->sizeHint();
        // The preferred size is both on one line.
        return {title.width() + spacing() + controls.width(), std::max(title.height(), controls.height())};
    }
    QSize minimumSize() const override
    {
        if (m_items.size() < 2)
            return {};
        // The minimum width is the wider of the title's minimum and the controls' hint; at that
        // width the title never has room beside the controls, so the height is the stacked one.
        // Controls 300 wide give a title room of 300 - 8 - 300 = -8, hence stacked.
        return {std::max(m_items[0]->minimumSize().width(), m_items[1]->sizeHint().width()),
                heightForWidth(m_items[1]->sizeHint().width())};
    }
    void setGeometry(const QRect &rect) override
    {
        // The base call records the rect before the items are placed in it.
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    static int heightAt(const QLayoutItem *item, int width)
    {
        // A wrapping item is asked its height at the given width; any other item gives its hinted
        // height.
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }

    static int oneLineWidth(const QLayoutItem *item)
    {
        // A SymbolTitle reports the width of its title on one line; any other item falls back to
        // its size hint.
        if (const auto *title = dynamic_cast<const SymbolTitle *>(item->widget()))
            return title->oneLineWidth();
        return item->sizeHint().width();
    }

    // The height the two take at the rect's width, placing them when asked.
    int arrange(const QRect &rect, bool place) const
    {
        if (m_items.size() < 2)
            return 0;
        QLayoutItem *title = m_items[0];
        QLayoutItem *controls = m_items[1];
        const QSize controlsSize = controls->sizeHint();
        // At a width of 600, spacing 8 and controls 330 wide, the title has 262; if it needs 250
        // on one line they share the line, if it needs 280 the controls drop below.
        const int titleRoom = rect.width() - spacing() - controlsSize.width();
        // QRect::right is left + width - 1, hence the + 1; the controls end at the trailing edge
        // in both arrangements.
        const int controlsLeft = rect.right() + 1 - controlsSize.width();
        if (titleRoom >= oneLineWidth(title)) {
            const int titleHeight = heightAt(title, titleRoom);
            const int height = std::max(titleHeight, controlsSize.height());
            if (place) {
                // Both are centred vertically within the taller of the two.
                title->setGeometry(QRect(rect.left(), rect.top() + (height - titleHeight) / 2, titleRoom, titleHeight));
                controls->setGeometry(QRect(QPoint(controlsLeft, rect.top() + (height - controlsSize.height()) / 2),
                                            controlsSize));
            }
            return height;
        }
        const int titleHeight = heightAt(title, rect.width());
        if (place) {
            title->setGeometry(QRect(rect.left(), rect.top(), rect.width(), titleHeight));
            // Stacked, the title takes the full width and the controls sit one spacing below it,
            // still at the trailing edge.
            controls->setGeometry(QRect(QPoint(controlsLeft, rect.top() + titleHeight + spacing()), controlsSize));
        }
        // Stacked height: the title at full width, the spacing, then the controls' hinted height.
        return titleHeight + spacing() + controlsSize.height();
    }

    QList<QLayoutItem *> m_items;
};

// The filter's track: one glass strip behind its segments.
class FilterTrack : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        veskPaintGlassShape(painter, QRectF(rect()), 8, VeskGlassTokens::surface1(), VeskGlassTokens::borderSubtle());
    }
};

// The suite's mark for the application the name resolves to, else for the
// running application.
QWidget *makeBrandMark(qreal size, const QString &appName)
{
    // A name that does not resolve to a known identity gets the running application's style
    // instead.
    const std::optional<VeskAppIdentity> identity = VeskAppIdentity::resolve(appName);
    auto *mark = new VeskBrandMark(size, identity ? VeskBrandMarkStyle::app(*identity)
                                                  : VeskBrandMarkStyle::currentApp());
    mark->setObjectName(QStringLiteral("brandMark"));
    return mark;
}

void clearLayout(QVBoxLayout *layout)
{
    // Only direct widget items hold anything here: each row and each empty-state label goes in as
    // one widget, and deleting it removes it from the list too.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
}

QColor levelColour(VeskLogLevel level)
{
    switch (level) {
    case VeskLogLevel::debug: return VeskGlassTokens::textMuted();
    case VeskLogLevel::info: return VeskGlassTokens::success();
    case VeskLogLevel::warn: return VeskGlassTokens::warning();
    case VeskLogLevel::error: return VeskGlassTokens::danger();
    }
    // Reached only for a value outside the four named levels.
    return VeskGlassTokens::textMuted();
}

QFont captionFont(std::optional<QFont::Weight> weight = std::nullopt,
                  VeskFontDesign design = VeskFontDesign::standard)
{
    return veskTextStyleFont(VeskTextStyle::caption, weight, design);
}

QFont caption2Font(std::optional<QFont::Weight> weight = std::nullopt,
                   VeskFontDesign design = VeskFontDesign::standard)
{
    return veskTextStyleFont(VeskTextStyle::caption2, weight, design);
}

} // namespace

VeskVersionAndLogsView::VeskVersionAndLogsView(const QString &appName, const VeskAppVersion &version,
                                               std::shared_ptr<VeskAppLogger> logger, VeskProductPalette palette,
                                               VeskLanguage language,
                                               const QList<VeskReleaseLogRecord> &fallbackReleases,
                                               std::function<void()> onClose, QWidget *parent)
    : QWidget(parent),
      m_appName(appName),
      m_version(version),
      m_logger(logger ? std::move(logger) : VeskAppLogger::shared(appName)),
      m_palette(palette),
      m_language(language),
      m_fallbackReleases(fallbackReleases),
      m_onClose(std::move(onClose)),
      m_releaseBundle(VeskBundle::main()),
      m_opener(VeskUrlOpener::desktop())
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the wrapping labels in it wrap at the panel's
    // edge instead of widening it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    VeskGlassScrollBar::apply(scroll);
    // The controls and rows inside take the keyboard, and the area scrolls
    // to them; as a stop of its own it would say nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(16);
    // Without onClose there is no header, no Escape shortcut and no painted ground, so the host's
    // own chrome and background stand in.
    if (m_onClose)
        stack->addWidget(makeHeaderRow());
    // The cards must be made before the Tab chain below, which reads the buttons and lists they
    // set.
    stack->addWidget(new VeskGlassCard(16, 14, makeVersionSummaryCard()));
    stack->addWidget(new VeskGlassCard(16, 14, makeReleaseHistoryCard()));
    stack->addWidget(new VeskGlassCard(16, 14, makeRuntimeLogsCard()));
    stack->addStretch(1);
    scroll->setWidget(content);
    // The scroll area paints the content's background by default; the panel's
    // ground (or the host's) must show through.
    content->setAutoFillBackground(false);

    // Tab goes as the panel reads, whatever order its parts were made in:
    // the release history after the version card, the log lines after the
    // log's controls.
    QList<QWidget *> order;
    // m_closeButton is set only when makeHeaderRow ran, so an embedded panel's chain starts at the
    // feedback button.
    if (m_closeButton)
        order.append(m_closeButton);
    order += {m_feedbackButton->button(), m_releaseList};
    for (QAbstractButton *segment : std::as_const(m_filterButtons))
        order.append(segment);
    order += {m_refreshButton, m_copyButton, m_folderButton, m_clearButton, m_entryList};
    // Only what can take the keyboard is given a place.
    m_releaseList->setFocusPolicy(Qt::StrongFocus);
    m_entryList->setFocusPolicy(Qt::StrongFocus);
    // Each pair is linked in turn, so focus runs in the order of the list from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Called after the focus policy is set, so a list showing only its empty label gives up the
    // stop again.
    m_releaseList->refreshStop();
    m_entryList->refreshStop();

    if (m_onClose) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Escape closes while focus is anywhere inside the panel, not just on the panel itself.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this] { m_onClose(); });
    }
}

VeskVersionAndLogsView::~VeskVersionAndLogsView() = default;

QString VeskVersionAndLogsView::text(const char *en, const char *tr) const
{
    // Both strings are given as UTF-8 literals, and veskText picks one by the panel's language.
    return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), m_language);
}

QWidget *VeskVersionAndLogsView::makeHeaderRow()
{
    auto *header = new QWidget;
    auto *layout = row(10);
    header->setLayout(layout);
    layout->addWidget(makeBrandMark(24, m_appName));
    // The heading reads as the app name, a middle dot, then the localized "Version & Logs".
    const QString title = m_appName + QStringLiteral(" · ") + text("Version & Logs", "Sürüm & Loglar");
    layout->addWidget(asHeading(plainLabel(title, veskSystemFont(16, QFont::Bold), Qt::white, QStringLiteral("title"))));
    layout->addStretch(1);
    auto *close = new VeskSymbolButton(QStringLiteral("xmark.circle.fill"), 18, VeskGlassTokens::textSecondary());
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAccessibleName(text("Close", "Kapat"));
    // The button exists only when m_onClose is set, so calling it here is always valid.
    connect(close, &QAbstractButton::clicked, this, [this] { m_onClose(); });
    layout->addWidget(close);
    m_closeButton = close;
    return header;
}

QWidget *VeskVersionAndLogsView::makeVersionSummaryCard()
{
    auto *card = new QWidget;
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto *titleRow = row(10);
    titleRow->addWidget(symbolTitle(QStringLiteral("tag.fill"), text("Version & Release Info", "Sürüm Bilgileri"),
                                    veskTextStyleFont(VeskTextStyle::headline), accentColor(m_palette),
                                    QStringLiteral("versionTitle")),
                       1);
    auto *badge = new VeskVersionBadge(m_version, true);
    VeskAccessibleControl::setRole(badge, QAccessible::StaticText);
    // A badge for short version 1.4 and build 52 is read as "Version 1.4, build 52".
    badge->setAccessibleName(text("Version %1, build %2", "Sürüm %1, derleme %2")
                                 .arg(m_version.shortVersion, m_version.buildNumber));
    titleRow->addWidget(badge);
    stack->addLayout(titleRow);

    stack->addWidget(wrappingLabel(text("Application version details, full release changelog from initial release "
                                        "to latest, and runtime logs.",
                                        "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik "
                                        "geçmişi ve çalışma logları."),
                                   captionFont(), VeskGlassTokens::textSecondary(),
                                   QStringLiteral("versionDescription")));

    // Each chip is a small filled box with a muted "Title:" label and a bold monospaced value,
    // fixed to its hinted size.
    auto chip = [](const QString &title, const QString &value, const QString &name) {
        auto *box = new FilledBox(VeskGlassTokens::surface2(), 6);
        box->setObjectName(name);
        auto *layout = row(4, 8, 4, 8, 4);
        box->setLayout(layout);
        layout->addWidget(plainLabel(title + u':', caption2Font(), VeskGlassTokens::textMuted(), name + QStringLiteral("Title")));
        layout->addWidget(plainLabel(value, caption2Font(QFont::Bold, VeskFontDesign::monospaced),
                                     VeskGlassTokens::textPrimary(), name + QStringLiteral("Value")));
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return box;
    };
    auto *chips = row(12);
    chips->addWidget(chip(text("Version", "Sürüm"), u'v' + m_version.shortVersion, QStringLiteral("versionChip")));
    // "Build" is not localized; the version chip's title is.
    chips->addWidget(chip(QStringLiteral("Build"), u'#' + m_version.buildNumber, QStringLiteral("buildChip")));
    chips->addStretch(1);
    // The feedback button keeps its own opener; setUrlOpener passes a new one on to it.
    m_feedbackButton = new VeskFeedbackButton(m_appName, m_version, VeskFeedbackKind::feature, m_language,
                                              VeskFeedbackButtonStyle::labeledPill, std::nullopt);
    chips->addWidget(m_feedbackButton);
    // Only the file name of the current log path is shown, not the folder.
    chips->addWidget(plainLabel(QFileInfo(m_logger->currentLogFileURL()).fileName(),
                                caption2Font(std::nullopt, VeskFontDesign::monospaced), VeskGlassTokens::textMuted(),
                                QStringLiteral("logFileName")));
    stack->addLayout(chips);
    return card;
}

QWidget *VeskVersionAndLogsView::makeReleaseHistoryCard()
{
    auto *card = new QWidget;
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto *titleRow = row(0);
    titleRow->addWidget(symbolTitle(QStringLiteral("clock.arrow.circlepath"),
                                    text("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)"),
                                    veskTextStyleFont(VeskTextStyle::headline), VeskGlassTokens::textPrimary(),
                                    QStringLiteral("releaseTitle")),
                       1);
    stack->addLayout(titleRow);
    // Release rows are drawn with corner radius 10, matching the FilledBox each row is built on.
    m_releaseList = new VeskReadingList(10);
    m_releaseList->setObjectName(QStringLiteral("releaseList"));
    m_releaseList->setAccessibleName(text("Release History", "Sürüm Geçmişi"));
    // The rows go straight into the list's own layout, which rebuildReleaseRows clears and
    // refills.
    m_releaseRows = m_releaseList->rowLayout();
    m_releaseRows->setSpacing(12);
    stack->addWidget(m_releaseList);
    // Fills the list from whatever m_releases holds now; reloadAll refills it each time the panel
    // is shown.
    rebuildReleaseRows();
    return card;
}

QWidget *VeskVersionAndLogsView::makeRuntimeLogsCard()
{
    auto *card = new QWidget;
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    // The title is added first and the controls box second, which is the order the layout reads
    // them in.
    auto *toolbar = new TitleAndControlsLayout(8);
    toolbar->addWidget(symbolTitle(QStringLiteral("doc.text.magnifyingglass"),
                                   text("Rotating Runtime Logs", "Uygulama Çalışma Logları"),
                                   veskTextStyleFont(VeskTextStyle::headline), VeskGlassTokens::textPrimary(),
                                   QStringLiteral("logsTitle")));
    auto *controlsBox = new QWidget;
    auto *controls = row(8);
    controlsBox->setLayout(controls);
    toolbar->addWidget(controlsBox);

    // The level filter: four segments sharing 230 pixels, the chosen one lit.
    constexpr int kFilterWidth = 230;
    const QList<std::pair<QString, VeskLogLevel>> choices = {
        {text("All", "Tümü"), VeskLogLevel::debug},
        {QStringLiteral("INFO+"), VeskLogLevel::info},
        {QStringLiteral("WARN+"), VeskLogLevel::warn},
        {QStringLiteral("ERROR"), VeskLogLevel::error},
    };
    auto *filter = new FilterTrack;
    filter->setObjectName(QStringLiteral("levelFilter"));
    VeskAccessibleControl::setRole(filter, QAccessible::Grouping);
    filter->setAccessibleName(text("Log level", "Log düzeyi"));
    auto *segments = row(2, 2, 2, 2, 2);
    filter->setLayout(segments);
    auto *group = new QButtonGroup(filter);
    group->setExclusive(true);
    // Four segments in 230 pixels: (230 - 4 for the track's 2-pixel margins - 2 * 3 for the gaps)
    // / 4 = 55 each.
    const int segmentWidth = (kFilterWidth - 4 - 2 * int(choices.size() - 1)) / int(choices.size());
    for (const auto &[title, level] : choices) {
        auto *segment = new FilterSegment(title);
        segment->setObjectName(QStringLiteral("filter.") + rawValue(level));
        // The segment for the current minimum level starts checked.
        segment->setChecked(level == m_selectedMinLevel);
        segment->setFixedWidth(segmentWidth);
        group->addButton(segment);
        // Structured bindings cannot be captured directly before C++20, so the level is copied
        // into an init-capture.
        connect(segment, &QAbstractButton::clicked, this, [this, level = level] { selectLevel(level); });
        // The view filters each segment's key presses so the arrows can move and choose.
        segment->installEventFilter(this);
        segments->addWidget(segment);
        m_filterButtons.append(segment);
    }
    // Runs once every segment's checked state is set, so only the chosen one becomes the stop.
    syncFilterStop();
    filter->setFixedWidth(kFilterWidth);
    filter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controls->addWidget(filter);

    // The refresh button has a symbol and no title, so its tooltip serves as its accessible name
    // too.
    m_refreshButton = new VeskButton(VeskGlassButtonStyle{false}, {}, QStringLiteral("arrow.clockwise"));
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setLabelFont(captionFont());
    m_refreshButton->setToolTip(text("Refresh logs", "Logları yenile"));
    m_refreshButton->setAccessibleName(m_refreshButton->toolTip());
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] { reloadEntries(); });
    controls->addWidget(m_refreshButton);

    // Buttons are added to the controls in call order: Copy, Folder, then Clear.
    auto action = [this, controls](const QString &title, const QString &symbol, const QString &name) {
        auto *button = new VeskButton(VeskGlassButtonStyle{false}, title, symbol);
        button->setObjectName(name);
        button->setLabelFont(captionFont());
        controls->addWidget(button);
        return button;
    };
    m_copyButton = action(text("Copy", "Kopyala"), QStringLiteral("doc.on.doc"), QStringLiteral("copyButton"));
    m_folderButton = action(text("Folder", "Klasör"), QStringLiteral("folder"), QStringLiteral("folderButton"));
    m_clearButton = action(text("Clear", "Temizle"), QStringLiteral("trash"), QStringLiteral("clearButton"));
    connect(m_copyButton, &QAbstractButton::clicked, this, [this] { copyLog(); });
    connect(m_folderButton, &QAbstractButton::clicked, this, [this] { revealLogFolder(); });
    connect(m_clearButton, &QAbstractButton::clicked, this, [this] { clearLog(); });
    stack->addLayout(toolbar);

    // Log rows are drawn with corner radius 6, matching each entry's FilledBox.
    m_entryList = new VeskReadingList(6);
    m_entryList->setObjectName(QStringLiteral("logList"));
    m_entryList->setAccessibleName(text("Runtime log", "Çalışma logu"));
    m_entryRows = m_entryList->rowLayout();
    m_entryRows->setSpacing(4);
    stack->addWidget(m_entryList);
    rebuildEntryRows();
    return card;
}

void VeskVersionAndLogsView::setReleaseBundle(const VeskBundle &bundle)
{
    // The bundle is only stored; the release list reads it at the next reloadAll, on the next
    // show.
    m_releaseBundle = bundle;
}

void VeskVersionAndLogsView::setUrlOpener(std::shared_ptr<VeskUrlOpener> opener)
{
    // A null opener falls back to the desktop one; the folder button uses m_opener at each click,
    // and the feedback button is handed the same opener.
    m_opener = opener ? std::move(opener) : VeskUrlOpener::desktop();
    m_feedbackButton->setUrlOpener(m_opener);
}

QAbstractButton *VeskVersionAndLogsView::filterButton(VeskLogLevel level) const
{
    const int index = int(level);
    // The level's integer value is used as the segment index; a value outside the list gives
    // nullptr.
    return index >= 0 && index < m_filterButtons.size() ? m_filterButtons.at(index) : nullptr;
}

QAbstractButton *VeskVersionAndLogsView::refreshButton() const
{
    return m_refreshButton;
}

QAbstractButton *VeskVersionAndLogsView::copyButton() const
{
    return m_copyButton;
}

QAbstractButton *VeskVersionAndLogsView::folderButton() const
{
    return m_folderButton;
}

QAbstractButton *VeskVersionAndLogsView::clearButton() const
{
    return m_clearButton;
}

QString VeskVersionAndLogsView::timeOfDay(const QString &timestamp)
{
    const qsizetype t = timestamp.indexOf(u'T');
    // Takes the eight characters after the first 'T', which in an ISO 8601 stamp are hours,
    // minutes and seconds; a stamp without a 'T' gives its first eight characters.
    return t >= 0 ? timestamp.mid(t + 1, 8) : timestamp.left(8);
}

QString VeskVersionAndLogsView::buildLine(const VeskReleaseLogRecord &record, VeskLanguage language)
{
    // The release log's own words for the kind of change, where known.
    static const QHash<QString, QString> turkish = {
        {QStringLiteral("major"), QStringLiteral("büyük")},     {QStringLiteral("minor"), QStringLiteral("küçük")},
        {QStringLiteral("patch"), QStringLiteral("yama")},      {QStringLiteral("Added"), QStringLiteral("Eklenen")},
        {QStringLiteral("Changed"), QStringLiteral("Değişen")}, {QStringLiteral("Fixed"), QStringLiteral("Düzeltilen")},
        {QStringLiteral("Removed"), QStringLiteral("Kaldırılan")},
        {QStringLiteral("Deprecated"), QStringLiteral("Kullanımdan kalkan")},
        {QStringLiteral("Security"), QStringLiteral("Güvenlik")},
    };
    const bool inTurkish = language == VeskLanguage::tr;
    // A word missing from the table is passed through unchanged, as is every word in English.
    const auto word = [&](const QString &english) { return inTurkish ? turkish.value(english, english) : english; };
    // Build 42 with bump kind "minor" and section "Fixed" reads "Build 42 · minor/Fixed", or in
    // Turkish "Derleme 42 · küçük/Düzeltilen".
    return (inTurkish ? QStringLiteral("Derleme ") : QStringLiteral("Build ")) + QString::number(record.toBuild) +
           QStringLiteral(" · ") + word(record.bumpKind) + u'/' + word(record.section);
}

QString VeskVersionAndLogsView::spokenLevel(VeskLogLevel level, VeskLanguage language)
{
    switch (level) {
    case VeskLogLevel::debug: return veskText(QStringLiteral("debug"), QStringLiteral("hata ayıklama"), language);
    case VeskLogLevel::info: return veskText(QStringLiteral("info"), QStringLiteral("bilgi"), language);
    case VeskLogLevel::warn: return veskText(QStringLiteral("warning"), QStringLiteral("uyarı"), language);
    case VeskLogLevel::error: return veskText(QStringLiteral("error"), QStringLiteral("hata"), language);
    }
    // Reached only for a value outside the four named levels, giving an empty word.
    return {};
}

void VeskVersionAndLogsView::syncFilterStop()
{
    // The chosen level is the filter's one stop, as in a group of radio
    // buttons.
    for (QAbstractButton *segment : std::as_const(m_filterButtons))
        segment->setFocusPolicy(segment->isChecked() ? Qt::TabFocus : Qt::ClickFocus);
}

bool VeskVersionAndLogsView::eventFilter(QObject *watched, QEvent *event)
{
    auto *segment = qobject_cast<QAbstractButton *>(watched);
    // Anything that is not one of the filter's segments gets -1 and passes straight through.
    const qsizetype at = segment ? m_filterButtons.indexOf(segment) : -1;
    if (at >= 0 && event->type() == QEvent::KeyPress) {
        // The arrows choose as they move, as a group of radio buttons does.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Left and Up step back and Right and Down step forward; any other key gives 0 and is not
        // handled here.
        const qsizetype step = key == Qt::Key_Left || key == Qt::Key_Up ? -1
                               : key == Qt::Key_Right || key == Qt::Key_Down ? 1
                                                                             : 0;
        if (step != 0) {
            // value gives nullptr one past either end, so the arrows stop at the first and last
            // segment without wrapping.
            if (QAbstractButton *next = m_filterButtons.value(at + step)) {
                next->setFocus(Qt::TabFocusReason);
                // Focus moves first; the click then checks the segment and runs selectLevel, which
                // makes it the new Tab stop.
                next->click();
            }
            // An arrow is consumed even at an end, so it never moves focus out of the filter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VeskVersionAndLogsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the panel comes on screen, not when a minimised window returns.
    if (!event->spontaneous())
        reloadAll();
}

void VeskVersionAndLogsView::paintEvent(QPaintEvent *)
{
    // An embedded panel paints nothing of its own, leaving the host's background to show.
    if (!m_onClose)
        return;
    QPainter painter(this);
    VeskGroundBackground::paintGround(painter, QRectF(rect()), m_palette);
}

void VeskVersionAndLogsView::reloadAll()
{
    QList<VeskReleaseLogRecord> found = VeskReleaseLogReader::loadBundled(m_appName, m_releaseBundle);
    // An empty result from the bundle falls back to the records given at construction.
    m_releases = found.isEmpty() ? m_fallbackReleases : found;
    rebuildReleaseRows();
    reloadEntries();
}

void VeskVersionAndLogsView::reloadEntries()
{
    // Asks the logger for at most entryLimit entries at or above the chosen level.
    m_entries = m_logger->recentEntries(entryLimit, m_selectedMinLevel);
    rebuildEntryRows();
}

void VeskVersionAndLogsView::selectLevel(VeskLogLevel level)
{
    m_selectedMinLevel = level;
    // In the exclusive group, checking this segment unchecks the others, which keeps the filter
    // right when selectLevel is called from code rather than a click.
    if (QAbstractButton *chosen = filterButton(level))
        chosen->setChecked(true);
    syncFilterStop();
    reloadEntries();
}

void VeskVersionAndLogsView::copyLog()
{
    // The clipboard gets the same level filter as the list, up to copyLimit entries.
    const QString exported = m_logger->exportPlainText(copyLimit, m_selectedMinLevel);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(exported);
    m_copiedToast = true;
    m_copyButton->setText(text("Copied", "Kopyalandı"));
    // The new title changes the button's width, so its layout is told to look again.
    m_copyButton->updateGeometry();
    // The label changes on the button the reader is on, which it does not
    // say again.
    VeskAnnouncer::announce(text("Log copied", "Log kopyalandı"), this);
}

void VeskVersionAndLogsView::revealLogFolder()
{
    revealInFinder(*m_logger, m_opener);
}

void VeskVersionAndLogsView::clearLog()
{
    // Reloading after the clear shows the empty-state label, or whatever the logger still returns.
    m_logger->clear();
    reloadEntries();
}

void VeskVersionAndLogsView::rebuildReleaseRows()
{
    // Old rows and any empty-state label are deleted, and the list forgets the deleted rows.
    clearLayout(m_releaseRows);
    if (m_releases.isEmpty()) {
        m_releaseRows->addWidget(wrappingLabel(text("No release log records found for this build.",
                                                    "Bu derleme için sürüm geçmişi kaydı bulunamadı."),
                                               captionFont(), VeskGlassTokens::textSecondary(),
                                               QStringLiteral("releaseEmpty")));
        return;
    }
    // Records with the same id are all drawn: rows are widgets, not keyed.
    for (const VeskReleaseLogRecord &record : m_releases) {
        auto *box = new FilledBox(VeskGlassTokens::surface1(), 10);
        box->setObjectName(QStringLiteral("releaseRow"));
        auto *stack = new QVBoxLayout(box);
        stack->setContentsMargins(10, 10, 10, 10);
        stack->setSpacing(5);

        auto *line = row(8);
        // The version shows as "v" plus the release's version, in the panel's accent colour.
        line->addWidget(plainLabel(u'v' + record.toVersion,
                                   veskTextStyleFont(VeskTextStyle::subheadline, QFont::Bold,
                                                     VeskFontDesign::monospaced),
                                   accentColor(m_palette), QStringLiteral("releaseVersion")));
        // The drawn build line is the release log's own words in every language; a reader hears them in the
        // panel's language.
        line->addWidget(plainLabel(buildLine(record), caption2Font(std::nullopt, VeskFontDesign::monospaced),
                                   VeskGlassTokens::textSecondary(), QStringLiteral("releaseBuildLine")));
        line->addStretch(1);
        // The first ten characters are the date part of an ISO 8601 stamp.
        line->addWidget(plainLabel(record.timestamp.left(10), caption2Font(std::nullopt, VeskFontDesign::monospaced),
                                   VeskGlassTokens::textMuted(), QStringLiteral("releaseDate")));
        stack->addLayout(line);

        // The language's raw value is the code the record's localized summary and details are
        // chosen by.
        const QString code = m_language.rawValue();
        const QString summary = record.localizedSummary(code);
        // An empty summary adds no label; the spoken text below drops it too.
        if (!summary.isEmpty())
            stack->addWidget(wrappingLabel(summary, captionFont(QFont::Medium), VeskGlassTokens::textPrimary(),
                                           QStringLiteral("releaseSummary")));
        const QStringList details = record.localizedDetails(code);
        for (const QString &detail : details)
            stack->addWidget(wrappingLabel(QStringLiteral("• ") + detail, caption2Font(),
                                           VeskGlassTokens::textSecondary(), QStringLiteral("releaseDetail")));
        const QString heading = u'v' + record.toVersion + QStringLiteral(", ") + buildLine(record, m_language) +
                                QStringLiteral(", ") + record.timestamp.left(10) + u'.';
        // Heading, summary and details are joined with spaces and simplified, so an empty summary
        // or detail leaves no double space in what the reader hears.
        m_releaseList->addRow(box, QStringList{heading, summary, details.join(u' ')}.join(u' ').simplified());
    }
}

void VeskVersionAndLogsView::rebuildEntryRows()
{
    clearLayout(m_entryRows);
    if (m_entries.isEmpty()) {
        QLabel *empty = wrappingLabel(text("No runtime log entries match the filter yet.",
                                           "Filtreye uyan çalışma logu henüz yok."),
                                      captionFont(), VeskGlassTokens::textSecondary(), QStringLiteral("logEmpty"));
        // The empty-state label gets vertical room of its own; it is not a row, so the reader
        // reads it after the rows as text.
        empty->setContentsMargins(0, 8, 0, 8);
        m_entryRows->addWidget(empty);
        return;
    }
    // The fonts and the category colour are made once per rebuild rather than once per row.
    const QFont mono10 = veskSystemFont(10, QFont::Normal, VeskFontDesign::monospaced);
    const QFont levelFont = veskSystemFont(9.5, QFont::Bold, VeskFontDesign::monospaced);
    const QFont messageFont = veskSystemFont(11);
    const QColor categoryColour = veskColorFaded(accentColor(m_palette), 0.9);
    for (const VeskLogEntry &entry : m_entries) {
        auto *box = new FilledBox(veskColorFaded(VeskGlassTokens::surface1(), 0.65), 6);
        box->setObjectName(QStringLiteral("logRow"));
        auto *line = row(8, 6, 3, 6, 3);
        box->setLayout(line);
        // Fixed widths of 66, 42 and 82 keep time, level and category lined up from row to row;
        // top alignment keeps them by the first line of a wrapped message.
        auto column = [line](QLabel *label, int width) {
            label->setFixedWidth(width);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            line->addWidget(label, 0, Qt::AlignTop);
        };
        column(plainLabel(timeOfDay(entry.timestamp), mono10, VeskGlassTokens::textMuted(),
                          QStringLiteral("logTime")),
               66);
        column(plainLabel(label(entry.level), levelFont, levelColour(entry.level), QStringLiteral("logLevel")), 42);
        column(plainLabel(u'[' + entry.category + u']', mono10, categoryColour, QStringLiteral("logCategory")), 82);
        QLabel *message = wrappingLabel(entry.message, messageFont, VeskGlassTokens::textPrimary(),
                                        QStringLiteral("logMessage"));
        // The message can be selected with the mouse only, so the keyboard stays on the list.
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(message, 1, Qt::AlignTop);
        // A row is read as time, level word, category and message, for example "14:03:27, warning,
        // net: timeout", with the level in the panel's language.
        m_entryList->addRow(box, timeOfDay(entry.timestamp) + QStringLiteral(", ") + spokenLevel(entry.level, m_language) +
                                     QStringLiteral(", ") + entry.category + QStringLiteral(": ") + entry.message);
    }
}

/*
 * Builds the studio's settings page: a scroll area holding four glass cards stacked in one column,
 * each made by a local lambda that adds a symbol heading and returns the card's column for its
 * rows. A control either hands a ZulConfig edit to the view model or calls one of its operations,
 * and then syncFromViewModel sets every control back from the view model's state, under
 * QSignalBlocker where setting a control would emit its change signal. retranslate sets every text
 * in the view model's language and ends by syncing. It runs once at the end of construction and
 * again on each languageChanged. The view model's other change signals lead straight to
 * syncFromViewModel.
 */
#include "Views/ZulSettingsView.h"

#include "Engine/ConversionCatalog.h"
#include "Models/ZulConfig.h"
#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskChevronControls.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskColorOpacity.h"
#include "VeskKit/Design/VeskContinuousShape.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassCard.h"
#include "VeskKit/Design/VeskGlassScrollBar.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskLanguagePicker.h"
#include "VeskKit/Design/VeskSymbolLabel.h"
#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/Localization/VeskTimeOfDay.h"
#include "VeskKit/Utilities/VeskByteFormatter.h"
#include "ViewModels/ZulCommand.h"
#include "ViewModels/ZulStudioViewModel.h"
#include "Views/ZulChipButton.h"
#include "Views/ZulChipGroup.h"
#include "Views/ZulToggle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A rounded glass background for a row of small parts.
class Plate : public QWidget {
public:
    // Only keeps the radius and fill for paintEvent; the Plate has no size of its own, and the
    // layout that holds it sizes it.
    Plate(qreal radius, const QColor &fill, QWidget *parent = nullptr) : QWidget(parent), m_radius(radius), m_fill(fill)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The whole widget rectangle is filled with the continuous rounded path and no border is
        // stroked; children paint over it.
        painter.fillPath(veskContinuousRoundedRect(QRectF(rect()), m_radius), m_fill);
    }

private:
    // Corner radius of the painted path, in pixels.
    qreal m_radius;
    QColor m_fill;
};

// The new layout is owned by the card's column once addLayout takes it. The caller fills it and
// usually ends with a stretch, so text sits left and the control sits right.
QHBoxLayout *row(QVBoxLayout *card)
{
    auto *line = new QHBoxLayout();
    line->setSpacing(8);
    card->addLayout(line);
    return line;
}

} // namespace

// The view model is held by reference, so it must outlive this view.
ZulSettingsView::ZulSettingsView(ZulStudioViewModel &viewModel, const QColor &accent, QWidget *parent)
    : QScrollArea(parent), m_viewModel(viewModel), m_accent(accent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The page's controls take the keyboard, and scroll into view when they
    // do; the page itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    // With setWidgetResizable(true) the page takes the viewport's width, so the page only scrolls
    // vertically.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QColor primary = VeskGlassTokens::textPrimary();
    // The placeholders are filled in order: %1 is the primary text colour, %2 surface2, %3 the
    // subtle border and %4 the accent, which colours the slider's filled part. The glass scroll
    // bar's sheet is appended so it styles this area's bars too.
    setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: 7px; padding: 3px 8px; }"
        "QComboBox::drop-down { border: none; width: 16px; }"
        "QSpinBox { color: %1; background: %2; border: 1px solid %3; border-radius: 7px; padding: 2px 4px; }"
        "QSpinBox::up-button, QSpinBox::down-button { border: none; background: transparent; width: 16px; }"
        "QSlider::groove:horizontal { height: 4px; background: %2; border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: %4; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: white; width: 14px; height: 14px; margin: -5px 0; border-radius: 7px; }")
                      .arg(veskStyleSheetColor(primary), veskStyleSheetColor(VeskGlassTokens::surface2()),
                           veskStyleSheetColor(VeskGlassTokens::borderSubtle()), veskStyleSheetColor(m_accent))
                  + VeskGlassScrollBar::styleSheet());

    // The page has no parent until setWidget takes it over.
    auto *page = new QWidget();
    auto *stack = new QVBoxLayout(page);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(16);
    setWidget(page);
    // setWidget() turns the page's background fill on; the cards stand on
    // the studio's ground instead.
    page->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    // title is an out-parameter. It is made through addLabel, so it joins m_textLabels and gets
    // its text only in retranslate. The lambda captures stack, page and primary by reference and
    // is used only inside this constructor.
    auto makeCard = [&](const QString &symbol, QLabel *&title) {
        auto *content = new QWidget();
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        auto *heading = new QHBoxLayout();
        heading->setSpacing(8);
        heading->addWidget(new VeskSymbolLabel(symbol, 15, QFont::Bold, primary, content));
        title = addLabel(veskSystemFont(15, QFont::Bold), primary);
        heading->addWidget(title);
        heading->addStretch(1);
        column->addLayout(heading);
        stack->addWidget(new VeskGlassCard(18, 16, content, page));
        return column;
    };
    const QFont body = veskSystemFont(13);

    // Card 1: drawer and hotkeys.
    QVBoxLayout *drawer = makeCard(QStringLiteral("sidebar.right"), m_drawerTitle);
    // Made with empty text, as are the other toggles and buttons here: retranslate gives them
    // their words.
    m_edgeDrawerToggle = new ZulToggle(QString(), m_accent);
    drawer->addWidget(m_edgeDrawerToggle);
    {
        QHBoxLayout *line = row(drawer);
        m_edgeSideText = addLabel(body, primary);
        line->addWidget(m_edgeSideText);
        line->addStretch(1);
        // A two-segment control. The chips ignore their size hints and share the row with stretch
        // 1, so each gets half of what the 2 px margins and 2 px spacing leave: (210 − 4 − 2) / 2
        // = 102 px.
        auto *segments = new Plate(8, VeskGlassTokens::surface1());
        segments->setFixedWidth(210);
        auto *segmentRow = new QHBoxLayout(segments);
        segmentRow->setContentsMargins(2, 2, 2, 2);
        segmentRow->setSpacing(2);
        // The loop runs over the members' addresses, so one body creates and styles both chips and
        // stores them in their fields.
        for (ZulChipButton **segment : {&m_leftEdge, &m_rightEdge}) {
            *segment = new ZulChipButton();
            VeskAccessibleControl::setRole(*segment, QAccessible::RadioButton);
            (*segment)->setCornerRadius(6);
            (*segment)->setPadding(6, 4);
            (*segment)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            (*segment)->setLooks({veskSystemFont(12, QFont::DemiBold), Qt::white, veskColorWithOpacity(m_accent, 0.45),
                                  Qt::transparent, 0},
                                 {veskSystemFont(12, QFont::Medium), VeskGlassTokens::textSecondary(), Qt::transparent,
                                  Qt::transparent, 0});
            segmentRow->addWidget(*segment, 1);
        }
        line->addWidget(segments);
        m_edgeSegments = segments;
        VeskAccessibleControl::setRole(segments, QAccessible::Grouping);
        // The group's stop() is the single Tab stop both chips share (see tabStops).
        m_edgeGroup = new ZulChipGroup(this);
        m_edgeGroup->setChips({m_leftEdge, m_rightEdge});
        m_edgeGroup->setChoosesOnMove(true);
    }
    {
        auto *badges = new QHBoxLayout();
        badges->setSpacing(12);
        // Each pair ties a command to the address of the member that receives its caption label,
        // so one body builds both badges.
        for (auto [command, label] : {std::pair{ZulCommandID::toggleEdgeDrawer, &m_toggleDrawerBadgeLabel},
                                      std::pair{ZulCommandID::newFloatingSticky, &m_floatStickyBadgeLabel}}) {
            auto *badge = new Plate(9, VeskGlassTokens::surface1());
            auto *badgeRow = new QHBoxLayout(badge);
            badgeRow->setContentsMargins(10, 6, 10, 6);
            badgeRow->setSpacing(7);
            // The key text is read once, here; neither retranslate nor syncFromViewModel updates
            // it.
            auto *glyphs = new QLabel(ZulCommand::of(command).keysText(), badge);
            glyphs->setFont(veskSystemFont(11, QFont::Bold, VeskFontDesign::monospaced));
            glyphs->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 3px 7px;")
                                      .arg(veskStyleSheetColor(veskColorWithOpacity(m_accent, 0.32))));
            badgeRow->addWidget(glyphs);
            auto *texts = new QVBoxLayout();
            texts->setSpacing(1);
            *label = addLabel(veskSystemFont(11.5), VeskGlassTokens::textSecondary());
            texts->addWidget(*label);
            // Said where the user looks for the chord, not only in a toast
            // long gone by the time the settings are opened.
            QLabel *held = addLabel(veskSystemFont(10.5, QFont::DemiBold), VeskGlassTokens::warning());
            // Distinct object names let each warning label be found by name.
            held->setObjectName(command == ZulCommandID::toggleEdgeDrawer ? QStringLiteral("toggleDrawerHotkeyHeld")
                                                                           : QStringLiteral("floatStickyHotkeyHeld"));
            held->setVisible(false);
            texts->addWidget(held);
            // syncFromViewModel shows each of these labels only while its command is in
            // hotkeysHeldElsewhere(); retranslate gives them all the same text.
            m_hotkeyHeldLabels.append({command, held});
            badgeRow->addLayout(texts);
            badges->addWidget(badge);
        }
        badges->addStretch(1);
        drawer->addLayout(badges);
        // Wayland hands keys only to the window in front: said here, where
        // the user looks for the shortcuts, rather than letting them fail.
        m_hotkeysScope = addLabel(veskSystemFont(11.5), VeskGlassTokens::textMuted());
        m_hotkeysScope->setWordWrap(true);
        // Decided once at construction; syncFromViewModel never changes this label's visibility.
        m_hotkeysScope->setVisible(m_viewModel.isOnNativeWayland());
        drawer->addWidget(m_hotkeysScope);
    }

    // Card 2: engine and rates.
    QVBoxLayout *engine = makeCard(QStringLiteral("function"), m_engineTitle);
    {
        QHBoxLayout *line = row(engine);
        m_currencyText = addLabel(body, primary);
        line->addWidget(m_currencyText);
        line->addStretch(1);
        // Each item carries its code as data as well as text. syncFromViewModel selects by that
        // data, and a stored currency not in the list gives index −1, which leaves no item shown.
        m_currency = new VeskComboBox();
        m_currency->setFixedWidth(110);
        for (const QString &code : ConversionCatalog::supportedCurrencies())
            m_currency->addItem(code, code);
        line->addWidget(m_currency);
        m_currencyText->setBuddy(m_currency);
    }
    {
        QHBoxLayout *line = row(engine);
        auto *status = new QVBoxLayout();
        status->setSpacing(2);
        m_ratesStatus = addLabel(veskSystemFont(12.5, QFont::Medium), VeskGlassTokens::textSecondary());
        m_lastSynced = addLabel(veskSystemFont(11, QFont::Normal, VeskFontDesign::monospaced), VeskGlassTokens::textMuted());
        status->addWidget(m_ratesStatus);
        status->addWidget(m_lastSynced);
        line->addLayout(status);
        line->addStretch(1);
        // Empty text here; syncFromViewModel sets it, since the wording depends on whether a
        // refresh is running.
        m_refreshRates = new VeskButton(VeskGlassButtonStyle{false}, QString(), QStringLiteral("arrow.clockwise"));
        line->addWidget(m_refreshRates);
    }

    // Card 3: editor and tidy.
    QVBoxLayout *editor = makeCard(QStringLiteral("slider.horizontal.3"), m_editorTitle);
    {
        QHBoxLayout *line = row(editor);
        m_fontSizeLabel = addLabel(body, primary);
        line->addWidget(m_fontSizeLabel);
        line->addStretch(1);
        m_fontSize = new QSlider(Qt::Horizontal);
        m_fontSize->setFixedWidth(190);
        // The range is the config's bounds in tenths of a point, so a stored 13.5 sits at 135. A
        // single or page step of sliderScale moves one whole point.
        m_fontSize->setRange(int(ZulConfig::minimumFontSize) * sliderScale, int(ZulConfig::maximumFontSize) * sliderScale);
        m_fontSize->setSingleStep(sliderScale);
        m_fontSize->setPageStep(sliderScale);
        // Tall enough for the focus ring around the handle.
        m_fontSize->setFixedHeight(24);
        // Radius 8 for the ring drawn around the focused slider.
        VeskFocusRing::attach(m_fontSize, 8);
        line->addWidget(m_fontSize);
        // Tied to their labels, the slider and the stepper are named by them.
        m_fontSizeLabel->setBuddy(m_fontSize);
    }
    m_lineNumbers = new ZulToggle(QString(), m_accent);
    editor->addWidget(m_lineNumbers);
    m_resultGutter = new ZulToggle(QString(), m_accent);
    editor->addWidget(m_resultGutter);
    {
        auto *divider = new QWidget();
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(veskStyleSheetColor(VeskGlassTokens::borderSubtle())));
        editor->addWidget(divider);
    }
    {
        QHBoxLayout *line = row(editor);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        m_tidyTitle = addLabel(body, primary);
        m_tidyNote = addLabel(veskSystemFont(11), VeskGlassTokens::textMuted());
        texts->addWidget(m_tidyTitle);
        texts->addWidget(m_tidyNote);
        line->addLayout(texts);
        line->addStretch(1);
        m_tidyHours = new VeskStepper();
        // 0 is the minimum and shows the special value text "Off" from retranslate. The arrows
        // step by tidyHoursStep (0, 6, 12…), while a typed value may be any whole number in range.
        m_tidyHours->setRange(0, int(ZulConfig::maximumAutoTidyEphemeralHours));
        m_tidyHours->setSingleStep(tidyHoursStep);
        m_tidyHours->setSuffix(QStringLiteral("h"));
        m_tidyHours->setFont(body);
        // One stop: the arrows (or Up and Down) step it, a typed number sets
        // it once Return or leaving the field confirms it; the spin box keeps
        // what is typed within its range.
        m_tidyHours->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        m_tidyHours->setFocusPolicy(Qt::StrongFocus);
        // With keyboard tracking off, typing "24" emits a single valueChanged on confirmation
        // instead of writing 2 and then 24.
        m_tidyHours->setKeyboardTracking(false);
        m_tidyHours->setMinimumWidth(84);
        line->addWidget(m_tidyHours);
        m_tidyTitle->setBuddy(m_tidyHours);
        // No connection here syncs after Tidy Now; a later view model signal, if any, updates the
        // footprint.
        m_tidyNow = new VeskButton(VeskGlassButtonStyle{false}, QString());
        line->addWidget(m_tidyNow);
    }

    // Card 4: system and language.
    QVBoxLayout *system = makeCard(QStringLiteral("gearshape.fill"), m_systemTitle);
    m_launchAtLogin = new ZulToggle(QString(), m_accent);
    system->addWidget(m_launchAtLogin);
    {
        QHBoxLayout *line = row(system);
        m_languageText = addLabel(body, primary);
        line->addWidget(m_languageText);
        line->addStretch(1);
        // The picker's callback stores the language in the view model first, then makes it the
        // current language; retranslate follows the view model's languageChanged.
        m_languagePicker = new VeskLanguagePicker(std::nullopt, viewModel.language(), false, [this](VeskLanguage language) {
            m_viewModel.setLanguage(language);
            VeskLanguage::setCurrent(language);
        });
        line->addWidget(m_languagePicker);
        // The label names the picker for a screen reader too.
        m_languageText->setBuddy(m_languagePicker->comboBox());
    }
    {
        QHBoxLayout *line = row(system);
        m_footprintText = addLabel(veskSystemFont(12), VeskGlassTokens::textSecondary());
        line->addWidget(m_footprintText);
        line->addStretch(1);
        // The byte count is drawn in the accent colour, in a monospaced face.
        m_footprint = addLabel(veskSystemFont(12, QFont::DemiBold, VeskFontDesign::monospaced), m_accent);
        line->addWidget(m_footprint);
    }
    // Keeps the cards at the top when the viewport is taller than they are.
    stack->addStretch(1);

    // Every control writes through the view model and is then set back from
    // it, so what shows is what the view model holds.
    auto change = [this](std::function<void(ZulConfig &)> edit) {
        m_viewModel.updateConfig(edit);
        syncFromViewModel();
    };
    connect(m_edgeDrawerToggle, &QAbstractButton::toggled, this,
            [change](bool on) { change([on](ZulConfig &c) { c.edgeDrawerEnabled = on; }); });
    // clicked rather than toggled: the chips' selected look is set only by syncFromViewModel, from
    // config.edgeSide.
    connect(m_leftEdge, &QAbstractButton::clicked, this,
            [change] { change([](ZulConfig &c) { c.edgeSide = ZulEdgeSide::left; }); });
    connect(m_rightEdge, &QAbstractButton::clicked, this,
            [change] { change([](ZulConfig &c) { c.edgeSide = ZulEdgeSide::right; }); });
    // activated fires only on a user's choice, not on the setCurrentIndex in syncFromViewModel.
    // The code is read from the item's data.
    connect(m_currency, &QComboBox::activated, this, [this, change](int index) {
        const QString code = m_currency->itemData(index).toString();
        change([code](ZulConfig &c) { c.defaultCurrency = code; });
    });
    // Nothing is synced here. The ratesChanged and isRefreshingRatesChanged connections below
    // update the status and button text.
    connect(m_refreshRates, &QAbstractButton::clicked, this, [this] { m_viewModel.refreshLiveCurrencyRates(); });
    // Example: with a stored 14, dragging to 142 gives round(14.2) = 14, which equals the stored
    // size, so the slider is only snapped back to 140. With a stored 13.5 at 135, moving to 136
    // gives 14, which differs and is written.
    connect(m_fontSize, &QSlider::valueChanged, this, [this, change](int value) {
        // Steps of one point; the view model keeps the size in range.
        const double size = std::round(double(value) / sliderScale);
        if (size != m_viewModel.config().fontSize)
            change([size](ZulConfig &c) { c.fontSize = size; });
        else
            syncFromViewModel();
    });
    connect(m_lineNumbers, &QAbstractButton::toggled, this,
            [change](bool on) { change([on](ZulConfig &c) { c.showLineNumbers = on; }); });
    connect(m_resultGutter, &QAbstractButton::toggled, this,
            [change](bool on) { change([on](ZulConfig &c) { c.showCalculationGutter = on; }); });
    connect(m_tidyHours, &QSpinBox::valueChanged, this,
            [change](int hours) { change([hours](ZulConfig &c) { c.autoTidyEphemeralHours = hours; }); });
    connect(m_tidyNow, &QAbstractButton::clicked, this, [this] { m_viewModel.runAutoTidyNow(); });
    // Launch at login is not part of ZulConfig. It goes through its own operation, and the toggle
    // is then read back from launchAtLogin(), whether or not the change took.
    connect(m_launchAtLogin, &QAbstractButton::toggled, this, [this](bool on) {
        m_viewModel.toggleLaunchAtLogin(on);
        syncFromViewModel();
    });

    // All six signals share one slot, so any of them refreshes the whole page.
    for (auto signal : {&ZulStudioViewModel::configChanged, &ZulStudioViewModel::ratesChanged,
                        &ZulStudioViewModel::isRefreshingRatesChanged, &ZulStudioViewModel::launchAtLoginChanged,
                        &ZulStudioViewModel::storageFootprintBytesChanged,
                        &ZulStudioViewModel::hotkeysHeldElsewhereChanged})
        connect(&viewModel, signal, this, &ZulSettingsView::syncFromViewModel);
    connect(&viewModel, &ZulStudioViewModel::languageChanged, this, &ZulSettingsView::retranslate);
    // Until this first call, the titles, toggles and buttons are empty and the controls hold no
    // config values.
    retranslate();
}

// One entry per keyboard stop in page order. The chip group contributes its single stop and the
// language picker its combo box; labels and the footprint are not stops.
QList<QWidget *> ZulSettingsView::tabStops() const
{
    return {m_edgeDrawerToggle, m_edgeGroup->stop(), m_currency,       m_refreshRates,
            m_fontSize,         m_lineNumbers,       m_resultGutter,   m_tidyHours,
            m_tidyNow,          m_launchAtLogin,     m_languagePicker->comboBox()};
}

// Chooses between the English and Turkish UTF-8 literals by the view model's current language at
// each call.
QString ZulSettingsView::text(const char *en, const char *tr) const
{
    return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), m_viewModel.language());
}

// The label starts without a parent and gets one when its layout is installed on a widget.
// Registering it in m_textLabels is what textLabels() returns.
QLabel *ZulSettingsView::addLabel(const QFont &font, const QColor &colour)
{
    auto *label = new QLabel();
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(veskStyleSheetColor(colour)));
    m_textLabels.append(label);
    return label;
}

// Each text is set again from the current language; those that depend on state are left to the
// syncFromViewModel call at the end.
void ZulSettingsView::retranslate()
{
    setAccessibleName(text("Settings", "Ayarlar"));
    m_drawerTitle->setText(text("Screen Edge Drawer & Global Hotkeys", "Ekran Kenarı Çekmecesi & Kısayollar"));
    m_edgeDrawerToggle->setText(
        text("Show translucent screen-edge pull handle", "Yarı saydam ekran kenarı çekme tutamacını göster"));
    m_edgeSideText->setText(text("Dock Edge Side", "Çekmece Kenarı"));
    m_edgeSegments->setAccessibleName(m_edgeSideText->text());
    m_edgeSegments->setAccessibleName(m_edgeSideText->text());
    m_leftEdge->setText(text("Left Edge", "Sol Kenar"));
    m_rightEdge->setText(text("Right Edge", "Sağ Kenar"));
    m_toggleDrawerBadgeLabel->setText(text("Toggle Edge Drawer", "Kenar Çekmecesi Aç/Kapat"));
    m_floatStickyBadgeLabel->setText(text("New Floating Sticky Note", "Yeni Yüzen Yapışkan Not"));
    // Every warning label gets the same sentence, whichever command it stands beside.
    for (const auto &[command, held] : std::as_const(m_hotkeyHeldLabels))
        held->setText(text("In use by another program", "Başka bir program kullanıyor"));
    m_hotkeysScope->setText(text("In this session the shortcuts work only inside VeskZul: Wayland passes keys only to "
                                 "the window in front.",
                                 "Bu oturumda kısayollar yalnızca VeskZul içinde çalışır: Wayland tuşları yalnızca "
                                 "öndeki pencereye iletir."));

    m_engineTitle->setText(text("Computational Engine & Currency Rates", "Hesaplama Motoru & Döviz Kurları"));
    m_currencyText->setText(
        text("Default Currency (Mixed-Currency Blocks)", "Varsayılan Para Birimi (Karışık Blok Toplamı)"));

    m_editorTitle->setText(text("Editor & Auto-Tidy", "Editör & Otomatik Temizlik"));
    m_lineNumbers->setText(text("Show Line Numbers", "Satır Numaralarını Göster"));
    m_resultGutter->setText(text("Show Live Calculation Result Gutter", "Canlı Hesaplama Sonuç Sütununu Göster"));
    m_tidyTitle->setText(text("Auto-Tidy Ephemeral Scratch Notes", "Geçici Karalama Notlarını Otomatik Temizle"));
    m_tidyNote->setText(
        text("Pinned and floating sticky notes are never deleted.", "Sabitlenmiş ve yüzen yapışkan notlar asla silinmez."));
    // QSpinBox shows the special value text in place of the minimum, so hours 0 reads "Off".
    m_tidyHours->setSpecialValueText(text("Off", "Kapalı"));
    m_tidyNow->setText(text("Tidy Now", "Şimdi Temizle"));

    m_systemTitle->setText(text("System & Language", "Sistem & Dil"));
    // The platform's name is left out of the Turkish text: this is not it.
    m_launchAtLogin->setText(text("Launch VeskZul at Login", "Açılışta VeskZul'i Başlat"));
    m_languageText->setText(text("Interface Language", "Arayüz Dili"));
    // Sets the picker back to the view model's language, in case the language changed without the
    // picker.
    m_languagePicker->setLanguage(m_viewModel.language());
    m_footprintText->setText(text("Local JSON Storage Footprint", "Yerel JSON Depolama Boyutu"));

    // The toggles' text length changes with the language, so each asks its layout to query its
    // size hint again. The casts give the initializer list one element type.
    for (QWidget *resized : {static_cast<QWidget *>(m_edgeDrawerToggle), static_cast<QWidget *>(m_lineNumbers),
                             static_cast<QWidget *>(m_resultGutter), static_cast<QWidget *>(m_launchAtLogin)})
        resized->updateGeometry();
    // The rates status, last-synced line, refresh button and font size label are worded in
    // syncFromViewModel, so they follow the new language only through this call.
    syncFromViewModel();
}

// Reads every shown value from the view model. Blocked signals keep a set control from raising the
// change that would write the same value back.
void ZulSettingsView::syncFromViewModel()
{
    const ZulConfig &config = m_viewModel.config();
    for (const auto &[command, held] : std::as_const(m_hotkeyHeldLabels))
        held->setVisible(m_viewModel.hotkeysHeldElsewhere().contains(command));
    {
        const QSignalBlocker blocker(m_edgeDrawerToggle);
        m_edgeDrawerToggle->setChecked(config.edgeDrawerEnabled);
    }
    m_leftEdge->setSelected(config.edgeSide == ZulEdgeSide::left);
    m_rightEdge->setSelected(config.edgeSide == ZulEdgeSide::right);
    {
        const QSignalBlocker blocker(m_currency);
        m_currency->setCurrentIndex(m_currency->findData(config.defaultCurrency));
    }

    const CurrencyRateTable &rates = m_viewModel.rates();
    // A live table reads in the success colour, the built-in one in secondary text.
    if (rates.isLive) {
        m_ratesStatus->setText(text("Live ECB / Frankfurter FX rates active", "Canlı ECB / Frankfurter döviz kurları aktif"));
        m_ratesStatus->setStyleSheet(
            QStringLiteral("color: %1;").arg(veskStyleSheetColor(VeskGlassTokens::success())));
    } else {
        m_ratesStatus->setText(text("Built-in offline FX rates active", "Yerleşik çevrimdışı döviz kurları aktif"));
        m_ratesStatus->setStyleSheet(
            QStringLiteral("color: %1;").arg(veskStyleSheetColor(VeskGlassTokens::textSecondary())));
    }
    // Without a timestamp the line is hidden and keeps its previous text.
    m_lastSynced->setVisible(rates.updatedAt.has_value());
    if (rates.updatedAt) {
        const QLocale locale;
        // Shown in local time through the default locale: short date, then hours and minutes.
        const QDateTime local = rates.updatedAt->toLocalTime();
        m_lastSynced->setText(text("Last synced:", "Son güncelleme:") + QLatin1Char(' ') +
                              locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                              veskHoursAndMinutes(locale, local.time()));
    }
    // This flag only changes the wording; the button is never disabled here.
    const bool refreshing = m_viewModel.isRefreshingRates();
    // The button shows the refresh under way and stays enabled: disabled,
    // it would hand the keyboard on to the font size slider, whose next
    // arrow key would change the size. A press meanwhile starts nothing,
    // as the view model runs one refresh at a time.
    m_refreshRates->setText(refreshing ? text("Refreshing...", "Güncelleniyor...")
                                       : text("Refresh Live Rates", "Canlı Kurları Güncelle"));

    // The label truncates while the slider rounds: a stored 13.5 reads "13 pt" with the slider at
    // 135.
    m_fontSizeLabel->setText(text("Editor Font Size:", "Editör Yazı Boyutu:") + QLatin1Char(' ') +
                             QString::number(qint64(std::trunc(config.fontSize))) + QStringLiteral(" pt"));
    {
        const QSignalBlocker blocker(m_fontSize);
        // lround(13.5 × 10) = 135; without the blocker, valueChanged would run the slider's slot
        // again.
        m_fontSize->setValue(int(std::lround(config.fontSize * sliderScale)));
    }
    {
        const QSignalBlocker blocker(m_lineNumbers);
        m_lineNumbers->setChecked(config.showLineNumbers);
    }
    {
        const QSignalBlocker blocker(m_resultGutter);
        m_resultGutter->setChecked(config.showCalculationGutter);
    }
    {
        const QSignalBlocker blocker(m_tidyHours);
        m_tidyHours->setValue(int(config.autoTidyEphemeralHours));
    }
    {
        const QSignalBlocker blocker(m_launchAtLogin);
        m_launchAtLogin->setChecked(m_viewModel.launchAtLogin());
    }
    // The stored byte count is formatted for display by VeskByteFormatter.
    m_footprint->setText(VeskByteFormatter::format(m_viewModel.storageFootprintBytes()));
}

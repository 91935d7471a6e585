/*
 * Drives the settings view of a started studio through its widgets and checks the results: each
 * control writes its key to the config file on disk, model changes reach the controls without
 * being written back, and the labels, rates status, language picker, wheel and keyboard handling
 * and hotkey notices behave. Before every test, init builds a private home and a studio set to
 * English, then shows a 900×800 view built on the studio's view model. cleanup releases the view,
 * then the studio, then the home. Most tests act on the view and then read back either
 * configOnDisk or the view model.
 */
#include "StudioTestSupport.h"

#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskLanguagePicker.h"
#include "VeskKit/Design/VeskWheelFocus.h"
#include "VeskKit/Localization/VeskUserDefaults.h"
#include "VeskKit/Utilities/VeskByteFormatter.h"
#include "X11HotkeyGrabber.h"
#include "Views/ZulChipButton.h"
#include "Views/ZulSettingsView.h"
#include "Views/ZulToggle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

using namespace studiotest;

namespace {

// Reads and parses the studio's config file. An unreadable file gives an empty object, and so does
// text that QJsonDocument cannot parse. A missing key then shows up as a failed contains check
// rather than a crash.
QJsonObject configOnDisk(const Studio &studio)
{
    QFile file(studio.storage.configFileURL());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Presses and releases the left button at the widget's centre, so the widget gets real mouse
// events as from a user's click rather than a direct slot call.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Each private slot is one Qt Test case, and a _data slot supplies the rows for the slot of the
// same name.
class TestZulSettingsView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsReachTheConfigFile_data();
    void controlsReachTheConfigFile();
    void wheelScrollsThePageOverItsControls_data();
    void wheelScrollsThePageOverItsControls();
    void showingDoesNotWriteBack();
    void fontSizeLabelDropsFraction();
    void tidyStepperLabelAndBounds_data();
    void tidyStepperLabelAndBounds();
    void ratesStatusAndRefresh();
    void footprintIsFormatted();
    void languagePickerSetsLanguage();
    void keysOnAClosedPickerShowWhatTheyChoose_data();
    void keysOnAClosedPickerShowWhatTheyChoose();
    void everyLabelFollowsLanguage();
    void hotkeysSayWhereTheyWork_data();
    void hotkeysSayWhereTheyWork();

private:
    // Dereferences the studio's view model, so it is usable only between init and cleanup, and in
    // hotkeysSayWhereTheyWork only after that test builds a new one.
    ZulStudioViewModel &viewModel() { return *m_studio->viewModel; }

    std::unique_ptr<PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    std::unique_ptr<ZulSettingsView> m_view;
};

void TestZulSettingsView::init()
{
    // As the application does before it shows anything.
    VeskWheelFocus::applyApplicationWide();
    // Pins the locale environment, because languagePickerSetsLanguage expects following the system
    // language to give English.
    qputenv("LANG", "en_US.UTF-8");
    m_home = std::make_unique<PrivateHome>();
    m_studio = std::make_unique<Studio>();
    // start returns the view model, and its language is set before the view is built so the first
    // labels are already English.
    m_studio->start().setLanguage(VeskLanguage::en);
    m_view = std::make_unique<ZulSettingsView>(viewModel(), QColor(0x7CA4FF));
    m_view->resize(900, 800);
    m_view->show();
    // Waits until the window is mapped, so geometry, visibility and later input events are real.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestZulSettingsView::cleanup()
{
    m_view.reset();
    m_studio.reset();
    m_home.reset();
}

void TestZulSettingsView::controlsReachTheConfigFile_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");

    // Each row names a control action, the config key it should write and the value expected on
    // disk; the two stepper rows expect one step up and one step down from the starting auto-tidy
    // hours.
    QTest::newRow("pull handle off") << "drawer" << "edgeDrawerEnabled" << QJsonValue(false);
    QTest::newRow("left edge") << "left" << "edgeSide" << QJsonValue("left");
    QTest::newRow("default currency") << "currency EUR" << "defaultCurrency" << QJsonValue("EUR");
    QTest::newRow("font size") << "slider 18" << "fontSize" << QJsonValue(18);
    // 16.4 points puts 164 on the slider, yet the stored size must be 16, so the view keeps whole
    // points before writing.
    QTest::newRow("font size snaps to whole points") << "slider 16.4" << "fontSize" << QJsonValue(16);
    QTest::newRow("line numbers off") << "line numbers" << "showLineNumbers" << QJsonValue(false);
    QTest::newRow("result gutter off") << "gutter" << "showCalculationGutter" << QJsonValue(false);
    QTest::newRow("tidy one step up") << "stepper up" << "autoTidyEphemeralHours" << QJsonValue(30);
    QTest::newRow("tidy one step down") << "stepper down" << "autoTidyEphemeralHours" << QJsonValue(18);
}

void TestZulSettingsView::controlsReachTheConfigFile()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);

    if (control == "drawer")
        click(m_view->edgeDrawerToggle());
    else if (control == "left")
        click(m_view->leftEdgeButton());
    else if (control == "currency EUR") {
        QComboBox *combo = m_view->currencyPicker();
        // Emitting activated stands in for a user's choice; setCurrentIndex would not emit
        // activated, and activated is the signal the view must answer.
        emit combo->activated(combo->findData("EUR"));
    } else if (control.startsWith("slider ")) {
        const double points = control.mid(7).toDouble();
        // Converts points into the slider's integer units through sliderScale, truncating any
        // remainder.
        m_view->fontSizeSlider()->setValue(int(points * ZulSettingsView::sliderScale));
    } else if (control == "line numbers")
        click(m_view->lineNumbersToggle());
    else if (control == "gutter")
        click(m_view->resultGutterToggle());
    else if (control == "stepper up")
        m_view->tidyStepper()->stepUp();
    else if (control == "stepper down")
        m_view->tidyStepper()->stepDown();

    // The file is read right after the action with no wait, so each control must write the config
    // synchronously.
    const QJsonObject onDisk = configOnDisk(*m_studio);
    // On failure, the message prints the whole stored JSON so the reader sees what was written
    // instead.
    QVERIFY2(onDisk.contains(key), qPrintable(QJsonDocument(onDisk).toJson()));
    QCOMPARE(onDisk.value(key), expected);
    // The control shows what was stored, read back from the view model.
    const ZulConfig &config = viewModel().config();
    // All five controls are compared, not only the one changed, so a write that disturbs another
    // field also fails.
    QCOMPARE(m_view->edgeDrawerToggle()->isChecked(), config.edgeDrawerEnabled);
    QCOMPARE(m_view->leftEdgeButton()->isSelected(), config.edgeSide == ZulEdgeSide::left);
    QCOMPARE(m_view->currencyPicker()->currentText(), config.defaultCurrency);
    // After the 16.4 row the slider must read 16 points times sliderScale, not the 16.4 that was
    // set, so the control is refreshed from the stored value.
    QCOMPARE(m_view->fontSizeSlider()->value(), int(config.fontSize * ZulSettingsView::sliderScale));
    QCOMPARE(m_view->tidyStepper()->value(), int(config.autoTidyEphemeralHours));
}

void TestZulSettingsView::wheelScrollsThePageOverItsControls_data()
{
    QTest::addColumn<int>("control"); // currency, font size, auto-tidy, language
    QTest::addColumn<bool>("focused");
    // Unfocused rows expect the wheel to scroll the page and leave the control alone; the focused
    // row expects the reverse.
    QTest::newRow("currency picker") << 0 << false;
    QTest::newRow("font size slider") << 1 << false;
    QTest::newRow("auto-tidy stepper") << 2 << false;
    QTest::newRow("language picker") << 3 << false;
    QTest::newRow("a stepper with the keyboard takes the wheel") << 2 << true;
}

void TestZulSettingsView::wheelScrollsThePageOverItsControls()
{
    QFETCH(int, control);
    QFETCH(bool, focused);
    // For the language picker, the widget under the pointer is its inner combo box, so that box is
    // the target.
    QWidget *target = QList<QWidget *>{m_view->currencyPicker(), m_view->fontSizeSlider(), m_view->tidyStepper(),
                                       m_view->languagePicker()->comboBox()}[control];
    // Combo boxes expose their choice as currentIndex and the slider and stepper as value, so one
    // lambda reads either kind.
    const auto value = [target] { return target->property(qobject_cast<QComboBox *>(target) ? "currentIndex" : "value"); };
    // A short window makes the page scrollable. ensureWidgetVisible then scrolls the target into
    // view with up to 120 pixels of vertical margin.
    m_view->resize(900, 320);
    m_view->ensureWidgetVisible(target, 0, 120);
    if (focused) {
        // Focus only takes hold in an active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        target->setFocus();
    }
    const QJsonObject stored = configOnDisk(*m_studio);
    const QVariant before = value();
    const int scrolled = m_view->verticalScrollBar()->value();
    const QPoint at = target->mapTo(m_view.get(), target->rect().center());
    QWindow *window = m_view->windowHandle();
    // The event goes through the window system interface like a real wheel, so the
    // application-wide wheel handling installed in init sees it. The delta is one notch down
    // (-120), or one notch up when the page is already at its bottom, so the page always has room
    // to move.
    QWindowSystemInterface::handleWheelEvent(window, at, window->mapToGlobal(at), QPoint(),
                                             QPoint(0, scrolled < m_view->verticalScrollBar()->maximum() ? -120 : 120));
    // Delivers the queued event now, so the checks below see its effect.
    QWindowSystemInterface::flushWindowSystemEvents();
    // The three checks together require that exactly one of the control and the page moves, and
    // that the file changes only when the control did.
    QCOMPARE(value() != before, focused);
    QCOMPARE(m_view->verticalScrollBar()->value() != scrolled, !focused);
    QCOMPARE(configOnDisk(*m_studio) != stored, focused);
}

void TestZulSettingsView::showingDoesNotWriteBack()
{
    // Counts emissions: configChanged once from updateConfig itself and never from controls
    // echoing the new values back, and launchAtLoginChanged not at all.
    QSignalSpy configWrites(&viewModel(), &ZulStudioViewModel::configChanged);
    QSignalSpy loginWrites(&viewModel(), &ZulStudioViewModel::launchAtLoginChanged);
    viewModel().updateConfig([](ZulConfig &config) {
        config.edgeDrawerEnabled = false;
        config.edgeSide = ZulEdgeSide::left;
        config.defaultCurrency = "JPY";
        config.fontSize = 20;
        config.showLineNumbers = false;
        config.showCalculationGutter = false;
        config.autoTidyEphemeralHours = 48;
    });
    // Exactly one emission; a control writing its refreshed value back would add another.
    QCOMPARE(configWrites.size(), 1);
    QVERIFY(!m_view->edgeDrawerToggle()->isChecked());
    QVERIFY(m_view->leftEdgeButton()->isSelected());
    QCOMPARE(m_view->currencyPicker()->currentText(), QString("JPY"));
    // 20 points shows as 200 on the slider.
    QCOMPARE(m_view->fontSizeSlider()->value(), 200);
    QVERIFY(!m_view->lineNumbersToggle()->isChecked());
    QVERIFY(!m_view->resultGutterToggle()->isChecked());
    QCOMPARE(m_view->tidyStepper()->value(), 48);
    QCOMPARE(loginWrites.size(), 0);
}

void TestZulSettingsView::fontSizeLabelDropsFraction()
{
    // 13.5 points stays 13.5 in the model and reads 135 on the slider, while the label shows 13 by
    // dropping the fraction.
    viewModel().updateConfig([](ZulConfig &config) { config.fontSize = 13.5; });
    QCOMPARE(m_view->fontSizeLabel()->text(), QString("Editor Font Size: 13 pt"));
    QCOMPARE(m_view->fontSizeSlider()->value(), 135);
    QCOMPARE(viewModel().config().fontSize, 13.5);
    // Bounds are in slider units: 110 and 220.
    QCOMPARE(m_view->fontSizeSlider()->minimum(), 110);
    QCOMPARE(m_view->fontSizeSlider()->maximum(), 220);
}

void TestZulSettingsView::tidyStepperLabelAndBounds_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("turkish");
    // Zero hours reads as the localized word for off; other values read as the number with an h
    // suffix in both languages. 0 and 168 are the stepper's ends.
    QTest::newRow("off") << 0 << "Off" << "Kapalı";
    QTest::newRow("six") << 6 << "6h" << "6h";
    QTest::newRow("a week") << 168 << "168h" << "168h";
}

void TestZulSettingsView::tidyStepperLabelAndBounds()
{
    QFETCH(int, hours);
    QFETCH(QString, english);
    QFETCH(QString, turkish);
    viewModel().updateConfig([hours](ZulConfig &config) { config.autoTidyEphemeralHours = hours; });
    QCOMPARE(m_view->tidyStepper()->text(), english);
    // Switching the language after the value is set checks that the stepper text is rebuilt, not
    // only formatted once.
    viewModel().setLanguage(VeskLanguage::tr);
    QCOMPARE(m_view->tidyStepper()->text(), turkish);
    // The ends hold.
    if (hours == 0)
        m_view->tidyStepper()->stepDown();
    // Stepping past either end must leave the stored hours unchanged; for the six-hour row nothing
    // is stepped.
    if (hours == 168)
        m_view->tidyStepper()->stepUp();
    QCOMPARE(int(viewModel().config().autoTidyEphemeralHours), hours);
}

void TestZulSettingsView::ratesStatusAndRefresh()
{
    // Before any refresh only the offline rates are active, so the last-synced label stays hidden.
    QCOMPARE(m_view->ratesStatusLabel()->text(), QString("Built-in offline FX rates active"));
    QVERIFY(!m_view->lastSyncedLabel()->isVisible());
    QCOMPARE(m_view->refreshRatesButton()->text(), QString("Refresh Live Rates"));

    // Pressed with the keyboard, the button keeps it while it refreshes, not
    // the font size slider next to it, whose next arrow key would change the size.
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    m_view->refreshRatesButton()->setFocus(Qt::TabFocusReason);
    // Space presses the focused button. The view must then show the refreshing text while focus
    // stays on the button.
    QTest::keyClick(m_view->windowHandle(), Qt::Key_Space);
    QCOMPARE(m_view->refreshRatesButton()->text(), QString("Refreshing..."));
    QCOMPARE(QApplication::focusWidget(), m_view->refreshRatesButton());
    // A click during the refresh leaves the request count at one, so a press while busy starts no
    // second request.
    click(m_view->refreshRatesButton());
    QCOMPARE(m_studio->rates->requests, 1);

    // Answers the pending request with a copy of the offline table marked live and stamped with a
    // time. The view then switches its status text, shows the last-synced label and enables the
    // button again.
    CurrencyRateTable live = CurrencyRateTable::offlineDefaults();
    live.isLive = true;
    live.updatedAt = QDateTime(QDate(2026, 3, 2), QTime(10, 30), QTimeZone::utc());
    m_studio->rates->answer(live);
    QCOMPARE(m_view->ratesStatusLabel()->text(), QString("Live ECB / Frankfurter FX rates active"));
    QVERIFY(m_view->lastSyncedLabel()->isVisible());
    QVERIFY(m_view->lastSyncedLabel()->text().startsWith("Last synced: "));
    QVERIFY(m_view->refreshRatesButton()->isEnabled());
    QCOMPARE(m_view->refreshRatesButton()->text(), QString("Refresh Live Rates"));
}

void TestZulSettingsView::footprintIsFormatted()
{
    // Compared through the same formatter, so the test does not depend on the byte count or its
    // units.
    QCOMPARE(m_view->footprintLabel()->text(), VeskByteFormatter::format(viewModel().storageFootprintBytes()));
    viewModel().updateConfig([](ZulConfig &config) { config.defaultCurrency = "GBP"; });
    // QTRY_COMPARE retries for a while, because the label may catch up only after the config
    // write.
    QTRY_COMPARE(m_view->footprintLabel()->text(), VeskByteFormatter::format(viewModel().storageFootprintBytes()));
    QVERIFY(viewModel().storageFootprintBytes() > 0);
}

void TestZulSettingsView::languagePickerSetsLanguage()
{
    VeskLanguagePicker *picker = m_view->languagePicker();
    QComboBox *combo = picker->comboBox();
    // Choosing Turkish sets the model's language, stores tr under the language key in user
    // defaults, and keeps the picker showing it.
    emit combo->activated(combo->findData("tr"));
    QCOMPARE(viewModel().language(), VeskLanguage(VeskLanguage::tr));
    QCOMPARE(VeskUserDefaults::string(VeskLanguage::defaultsKey), std::optional<QString>("tr"));
    QCOMPARE(picker->language(), VeskLanguage(VeskLanguage::tr));
    QCOMPARE(combo->currentData().toString(), QString("tr"));

    // Following the system: the system's language, the preference stays "system".
    emit combo->activated(0);
    // With LANG set to en_US in init, following the system gives English.
    QCOMPARE(viewModel().language(), VeskLanguage(VeskLanguage::en));
    QCOMPARE(VeskUserDefaults::string(VeskLanguage::defaultsKey), std::optional<QString>("system"));
    QCOMPARE(combo->currentIndex(), 0);
}

void TestZulSettingsView::keysOnAClosedPickerShowWhatTheyChoose_data()
{
    // Keys to the picker holding the keyboard, then to its list once open; after them, the currency
    // and the language chosen, whether the list is open, and what a screen reader was told.
    QTest::addColumn<bool>("language");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    // The expected string has four space-separated parts: currency, language code, open or shut,
    // and the announcer's accessible name. An empty announcement leaves a trailing space.
    const QString told = "Default Currency (Mixed-Currency Blocks): ";
    // The currency starts at TRY, as the language rows show; Down moves to the next entry and
    // announces it after the field's label.
    QTest::newRow("Down chooses the next currency and tells it") << false << "Down" << "USD en shut " + told + "USD";
    QTest::newRow("a letter chooses a currency and tells it") << false << "E" << "EUR en shut " + told + "EUR";
    // On the language picker the same keys open the list instead, so both the language and the
    // currency stay as they were.
    QTest::newRow("Down on the language opens its list") << true << "Down" << "TRY en open ";
    QTest::newRow("a letter on the language opens its list") << true << "A" << "TRY en open ";
    // The first Down opens the list, the second moves within it, and Return chooses, giving the
    // first of the sorted language cases and a closed list.
    QTest::newRow("Return in the open list chooses")
        << true << "Down Down Return" << "TRY " + VeskLanguage::sortedCases().first().rawValue() + " shut ";
}

void TestZulSettingsView::keysOnAClosedPickerShowWhatTheyChoose()
{
    QFETCH(bool, language);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    // As with a screen reader listening.
    QPlatformAccessibility *reader = QGuiApplicationPrivate::platformIntegration()->accessibility();
    // An active platform accessibility stands for a screen reader listening; it is switched off
    // again before the comparison.
    reader->setActive(true);
    QComboBox *picker = language ? m_view->languagePicker()->comboBox() : m_view->currencyPicker();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    picker->setFocus(Qt::TabFocusReason);
    for (const QString &key : keys.split(' ')) {
        // Keys go to the popup's list while it is open, and to the combo box itself otherwise.
        QWidget *to = picker->view()->isVisible() ? static_cast<QWidget *>(picker->view()) : picker;
        // Single characters are sent as themselves; names such as Down or Return go through
        // QKeySequence to get their key code.
        key.size() == 1 ? QTest::keyClick(to, key.at(0).toLatin1()) : QTest::keyClick(to, QKeySequence(key)[0].key());
    }
    // The open state is read before hidePopup, which closes any list the keys left open.
    const QString open = picker->view()->isVisible() ? "open" : "shut";
    picker->hidePopup();
    // A short wait lets pending events run before the voice widget is read.
    QTest::qWait(20);
    reader->setActive(false);
    // Found by object name; if there is no such widget, the last part stays empty.
    const QWidget *voice = m_view->findChild<QWidget *>("veskAnnouncerVoice");
    QCOMPARE(QStringList({viewModel().config().defaultCurrency, viewModel().language().rawValue(), open,
                          voice ? voice->accessibleName() : QString()}).join(' '),
             after);
}

void TestZulSettingsView::everyLabelFollowsLanguage()
{
    // Texts are gathered in English and compared position by position after switching to Turkish,
    // which relies on textLabels returning the same labels in the same order both times.
    QStringList english;
    for (QLabel *label : m_view->textLabels())
        english.append(label->text());
    viewModel().setLanguage(VeskLanguage::tr);
    QStringList unchanged;
    const QList<QLabel *> labels = m_view->textLabels();
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (!english[i].isEmpty() && labels[i]->text() == english[i])
            unchanged.append(english[i]);
    // Only the byte count carries no words.
    QCOMPARE(unchanged, QStringList{m_view->footprintLabel()->text()});
    QCOMPARE(m_view->leftEdgeButton()->text(), QString("Sol Kenar"));
    QCOMPARE(m_view->launchAtLoginToggle()->text(), QString("Açılışta VeskZul'i Başlat"));
    QCOMPARE(m_view->tidyNowButton()->text(), QString("Şimdi Temizle"));
}

void TestZulSettingsView::hotkeysSayWhereTheyWork_data()
{
    QTest::addColumn<bool>("nativeWayland"); // the Turkish is checked with every label's
    QTest::addColumn<QStringList>("said"); // the toast and beside Ctrl+Alt+N, which another X client holds
    // With the chord free, neither a toast nor the note beside the drawer shortcut appears, on X11
    // or on Wayland.
    QTest::newRow("X11: nothing to say") << false << QStringList{"", ""};
    QTest::newRow("native Wayland") << true << QStringList{"", ""};
    QTest::newRow("the drawer's chord held by another X client")
        << false << QStringList{"Another program already uses Ctrl+Alt+N: here the shortcut works only inside VeskZul.",
                                "In use by another program"};
    // A toast starting with Ctrl selects Turkish as the current language before the view model is
    // built.
    QTest::newRow("the same in Turkish")
        << false << QStringList{"Ctrl+Alt+N kısayolunu başka bir program kullanıyor: kısayol yalnızca VeskZul içinde "
                                "çalışır.", "Başka bir program kullanıyor"};
}

void TestZulSettingsView::hotkeysSayWhereTheyWork()
{
    QFETCH(bool, nativeWayland);
    QFETCH(QStringList, said);
    // The view goes first because it is built on the view model that is about to be replaced.
    m_view.reset();
    m_studio->nativeWayland = nativeWayland;
    ZulStudioEnvironment environment = m_studio->environment();
    X11HotkeyGrabber otherClient; // CTest's tst_zulsettingsview_* gives it a private X server
    // A non-empty expected toast means another client must already hold the chord.
    const bool held = !said[0].isEmpty();
    // Grabbing keys needs the private X server signalled by VESK_TEST_X11, so without it these
    // rows are skipped.
    if (held && !qEnvironmentVariableIsSet("VESK_TEST_X11"))
        QSKIP("grabs keys only on a private X server");
    if (held) {
        // The other client grabs Ctrl+Alt+N first, and the studio gets a global hotkey manager, so
        // the studio's own grab meets the conflict.
        QVERIFY(otherClient.grab('n', GlobalKeyGrabber::Control | GlobalKeyGrabber::Alt));
        environment.makeHotkeyManager = [] { return std::make_unique<VeskGlobalHotkeyManager>(); };
    }
    VeskLanguage::setCurrent(said[0].startsWith("Ctrl") ? VeskLanguage::tr : VeskLanguage::en);
    // The current language is process-wide, so the guard restores English when the test returns,
    // including an early return from a failed check.
    const auto english = qScopeGuard([] { VeskLanguage::setCurrent(VeskLanguage::en); });
    // Cleared so the warning count below sees only what the new view model logs.
    appLogger()->clear();
    // A new view model is built so that it reads the changed environment and language when it is
    // constructed.
    m_studio->viewModel = std::make_unique<ZulStudioViewModel>(m_studio->storage, environment);
    m_view = std::make_unique<ZulSettingsView>(viewModel(), QColor(0x7CA4FF));
    m_view->show();
    // The scope label shows only in a native Wayland session, with this text.
    QCOMPARE(m_view->hotkeysScopeLabel()->isVisible() ? m_view->hotkeysScopeLabel()->text() : "",
             nativeWayland ? "In this session the shortcuts work only inside VeskZul: Wayland passes keys only to the "
                             "window in front." : "");
    const QLabel *beside = m_view->findChild<QLabel *>("toggleDrawerHotkeyHeld");
    QCOMPARE(QStringList({viewModel().toastMessage().value_or(""), beside->isVisible() ? beside->text() : ""}), said);
    // Exactly one warning when the chord is held, and none otherwise.
    QCOMPARE(loggedMessages(VeskLogLevel::warn).filter("held by another program").size(), held ? 1 : 0);
}

QTEST_MAIN(TestZulSettingsView)
#include "tst_zulsettingsview.moc"

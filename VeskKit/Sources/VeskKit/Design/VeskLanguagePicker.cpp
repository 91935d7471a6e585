/*
 * Shows a combo box holding a system entry, a separator and one entry per language, beside an
 * optional title label. A user's choice runs activated, then setSelection, which calls
 * chooseLanguage or chooseSystem to update the shared state object and report to the onSelect
 * callback, then showSelection to move the box onto the selection with its signals blocked. The
 * labels depend on m_language and are refreshed by setLanguage and on each show. A change to the
 * state's following-system flag, from here or elsewhere, also reruns showSelection.
 */
#include "VeskKit/Design/VeskLanguagePicker.h"

#include "VeskKit/Design/VeskChevronControls.h"
#include "VeskKit/Design/VeskLanguagePickerState.h"
#include "VeskKit/Localization/VeskText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Item data of the system entry; language items carry their raw values, and findData matches the
// first equal item, so this value must differ from every raw value.
const QString kSystemItem = QStringLiteral("system");

} // namespace

VeskLanguagePicker::VeskLanguagePicker(const std::optional<QString> &title, VeskLanguage language, bool showTitle,
                                       OnSelect onSelect, QWidget *parent)
    : QWidget(parent),
      m_givenTitle(title),
      m_language(language),
      m_showTitle(showTitle),
      m_onSelect(std::move(onSelect)),
      m_state(new VeskLanguagePickerState(this)),
      m_titleLabel(new QLabel(this)),
      m_combo(new VeskComboBox(this))
{
    // A language applied by a stray arrow would relabel, even mirror, the
    // whole interface unseen: it is chosen in the open list.
    static_cast<VeskComboBox *>(m_combo)->setChoosesInListOnly(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_combo);
    m_titleLabel->setVisible(showTitle);
    // Without a title the box alone is bounded between the two picker widths, centred, and given a
    // fixed height.
    if (!showTitle) {
        m_combo->setMinimumWidth(minimumPickerWidth);
        m_combo->setMaximumWidth(maximumPickerWidth);
        m_combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->setAlignment(m_combo, Qt::AlignCenter);
    }
    // Bounded on its own, the picker grows to its longest name (within its
    // bounds) rather than cutting "System Language (…)" short.
    m_combo->setSizeAdjustPolicy(showTitle ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                           : QComboBox::AdjustToContents);
    // Twelve characters is the width floor under AdjustToMinimumContentsLengthWithIcon, the policy
    // used when a title is shown.
    m_combo->setMinimumContentsLength(12);
    rebuildItems();
    // activated fires only on a user's choice, so showSelection's own setCurrentIndex never loops
    // back into setSelection.
    connect(m_combo, &QComboBox::activated, this, &VeskLanguagePicker::activated);
    connect(m_state, &VeskLanguagePickerState::isFollowingSystemChanged, this, &VeskLanguagePicker::showSelection);
}

void VeskLanguagePicker::setLanguage(VeskLanguage language)
{
    // The same language again skips relabelling.
    if (language == m_language)
        return;
    m_language = language;
    refreshTexts();
}

VeskLanguageSelection VeskLanguagePicker::selection() const
{
    // Following the system takes precedence; m_language is then only the language the labels are
    // written in.
    if (m_state->isFollowingSystem())
        return VeskLanguageSelection::system();
    return VeskLanguageSelection::explicitLanguage(m_language);
}

void VeskLanguagePicker::setSelection(const VeskLanguageSelection &selection)
{
    // The callback runs inside these helpers, before the box is moved to show the new selection.
    if (const std::optional<VeskLanguage> language = selection.language())
        chooseLanguage(*m_state, *language, m_onSelect);
    else
        chooseSystem(*m_state, m_onSelect);
    showSelection();
}

// The system item's label: the translated words followed by the resolved system language's native
// name in parentheses.
QString VeskLanguagePicker::systemLabel(VeskLanguage language)
{
    return veskText(QStringLiteral("System Language"), QStringLiteral("Sistem Dili"), std::nullopt, language) +
           QStringLiteral(" (") + VeskLanguage::systemResolved().nativeName() + QStringLiteral(")");
}

QString VeskLanguagePicker::defaultTitle(VeskLanguage language)
{
    return veskText(QStringLiteral("Language"), QStringLiteral("Dil"), std::nullopt, language);
}

void VeskLanguagePicker::chooseSystem(VeskLanguagePickerState &state, const OnSelect &onSelect)
{
    // The flag is set first, and its change signal reselects the system entry before the language
    // is applied.
    state.setIsFollowingSystem(true);
    // The owner typically applies the reported language through setCurrent;
    // storing stays suppressed meanwhile so the preference remains "system".
    VeskLanguage::applyFollowSystem([&onSelect] {
        if (onSelect)
            onSelect(VeskLanguage::systemResolved());
    });
}

void VeskLanguagePicker::chooseLanguage(VeskLanguagePickerState &state, VeskLanguage language,
                                        const OnSelect &onSelect)
{
    // The current language is set before the flag is cleared, so the reselection the flag triggers
    // already sees the language.
    VeskLanguage::setCurrent(language);
    state.setIsFollowingSystem(false);
    if (onSelect)
        onSelect(language);
}

void VeskLanguagePicker::showEvent(QShowEvent *event)
{
    // A preference changed elsewhere meanwhile shows up here.
    m_state->syncFromDefaults();
    // refreshTexts also reselects, so the synced state is shown.
    refreshTexts();
    QWidget::showEvent(event);
}

void VeskLanguagePicker::rebuildItems()
{
    {
        // Blocked so clearing and refilling emit no index changes.
        const QSignalBlocker blocker(m_combo);
        m_combo->clear();
        m_combo->addItem(systemLabel(m_language), kSystemItem);
        // The separator holds index 1, so index 0 stays the system entry that refreshTexts
        // relabels.
        m_combo->insertSeparator(1);
        for (VeskLanguage language : VeskLanguage::sortedCases())
            m_combo->addItem(language.displayName(), language.rawValue());
    }
    refreshTexts();
}

void VeskLanguagePicker::refreshTexts()
{
    // Items keep their places: a choice may arrive while the list is open.
    m_title = m_givenTitle ? *m_givenTitle : defaultTitle(m_language);
    m_titleLabel->setText(m_showTitle ? m_title : QString());
    m_combo->setAccessibleName(m_title);
    m_combo->setItemText(0, systemLabel(m_language));
    showSelection();
}

void VeskLanguagePicker::showSelection()
{
    const VeskLanguageSelection chosen = selection();
    // A selection that is not system carries a language; a raw value found in no item gives index
    // -1, which leaves the box with no current item.
    const QString data = chosen.isSystem() ? kSystemItem : chosen.language()->rawValue();
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(m_combo->findData(data));
}

void VeskLanguagePicker::activated(int index)
{
    // A separator carries no such data, so choosing it matches neither branch; data not naming a
    // known language changes nothing either.
    const QString data = m_combo->itemData(index).toString();
    if (data == kSystemItem) {
        setSelection(VeskLanguageSelection::system());
        return;
    }
    if (const std::optional<VeskLanguage> language = VeskLanguage::fromRawValue(data))
        setSelection(VeskLanguageSelection::explicitLanguage(*language));
}

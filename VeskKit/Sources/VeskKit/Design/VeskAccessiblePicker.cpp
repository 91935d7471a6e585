/*
 * Names a combo box to a screen reader by its purpose and current choice together, marks it
 * expandable and expanded while its list shows, keeps the list view as its single child and drops
 * label relations from what it reports. purposeOf searches the whole window for a label naming the
 * picker as buddy, so the label need not sit beside it. Both actions it lists open the pop-up.
 */
#include "VeskKit/Design/VeskAccessiblePicker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

VeskAccessiblePicker::VeskAccessiblePicker(QComboBox *picker) : QAccessibleWidget(picker, QAccessible::ComboBox)
{
    // Registers activated(int) as the combo box signal that a choice is made with.
    addControllingSignal(QStringLiteral("activated(int)"));
}

QComboBox *VeskAccessiblePicker::picker() const
{
    return static_cast<QComboBox *>(widget());
}

QString VeskAccessiblePicker::label() const
{
    return purposeOf(widget());
}

QString VeskAccessiblePicker::purposeOf(const QWidget *picker)
{
    // Wherever the label sits in the window.
    const QList<QLabel *> labels = picker->window()->findChildren<QLabel *>();
    // The first label with non-empty text whose buddy is this picker wins, with its '&' marks
    // taken out, so "&Theme" reads "Theme"; with none, the accessible name is used, which may be
    // empty.
    for (const QLabel *candidate : labels) {
        if (candidate->buddy() == picker && !candidate->text().isEmpty())
            return candidate->text().remove(QLatin1Char('&'));
    }
    return picker->accessibleName();
}

QString VeskAccessiblePicker::text(QAccessible::Text t) const
{
    const QString choice = picker()->currentText();
    switch (t) {
    case QAccessible::Name: {
        const QString purpose = label();
        if (purpose.isEmpty())
            return choice;
        // Purpose "Theme" and choice "Dark" give "Theme, Dark"; with no choice the name is the
        // purpose alone, and with no purpose the choice alone.
        return choice.isEmpty() ? purpose : purpose + QStringLiteral(", ") + choice;
    }
    case QAccessible::Value:
        return choice;
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State VeskAccessiblePicker::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Follows whether the pop-up list view is on screen at the moment of the query.
    state.expanded = picker()->view()->isVisible();
    return state;
}

int VeskAccessiblePicker::childCount() const
{
    return 1;
}

QAccessibleInterface *VeskAccessiblePicker::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
}

int VeskAccessiblePicker::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child->object() == picker()->view() ? 0 : -1;
}

// No point maps to a child, so the list view is reached only through child(0).
QAccessibleInterface *VeskAccessiblePicker::childAt(int, int) const
{
    return nullptr;
}

QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
VeskAccessiblePicker::relations(QAccessible::Relation match) const
{
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> kept;
    for (const auto &relation : QAccessibleWidget::relations(match)) {
        // A relation carrying the Label flag is dropped even when other flags ride with it, since
        // the label's words are already in the name.
        if (!(relation.second & QAccessible::Label))
            kept.append(relation);
    }
    return kept;
}

QStringList VeskAccessiblePicker::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void VeskAccessiblePicker::doAction(const QString &actionName)
{
    // Both listed actions open the pop-up; any other name goes to QAccessibleWidget.
    if (actionName == showMenuAction() || actionName == pressAction())
        picker()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

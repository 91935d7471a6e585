/*
 * Lists arbitrary row widgets, each with a text a screen reader speaks for it, as a single
 * keyboard stop. Arrow, page, Home and End keys move m_current, and an event filter installed on
 * every row paints the focus ring over the current row while the list has focus. To assistive
 * technology the list exposes parts: first the live rows, then its visible direct-child labels.
 * Entries whose widget is gone are skipped by shownRows, and m_current may point past the last
 * row, so each use clamps it to the last live row.
 */
#include "VeskKit/Design/VeskReadingList.h"

#include "VeskKit/Design/VeskFocusRing.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

VeskReadingList::VeskReadingList(qreal rowCornerRadius, QWidget *parent) : QWidget(parent), m_radius(rowCornerRadius)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    VeskAccessibleControl::setRole(this, QAccessible::List);
    setFocusPolicy(Qt::NoFocus);
}

void VeskReadingList::addRow(QWidget *row, const QString &spoken)
{
    // Entries for destroyed rows are dropped before the new one is appended.
    m_rows = shownRows();
    m_rows.append({row, spoken});
    // The filter is what paints the ring over this row.
    row->installEventFilter(this);
    m_layout->addWidget(row);
    refreshStop();
    VeskAccessibleControl::partsChanged(this);
}

void VeskReadingList::refreshStop()
{
    // The list is a Tab stop only while it holds a live row.
    setFocusPolicy(shownRows().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

QList<VeskReadingList::Row> VeskReadingList::shownRows() const
{
    QList<Row> shown;
    for (const Row &row : m_rows) {
        if (row.widget)
            shown.append(row);
    }
    return shown;
}

QList<QWidget *> VeskReadingList::rows() const
{
    QList<QWidget *> widgets;
    for (const Row &row : shownRows())
        widgets.append(row.widget);
    return widgets;
}

QList<QLabel *> VeskReadingList::texts() const
{
    QList<QLabel *> shown;
    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!label->isHidden())
            shown.append(label);
    }
    return shown;
}

int VeskReadingList::accessiblePartCount() const
{
    // Part indices run over the rows first and then the labels: with 3 rows and 1 label, index 3
    // is the label.
    return int(shownRows().size() + texts().size());
}

VeskAccessiblePart VeskReadingList::accessiblePart(int index) const
{
    const QList<Row> shown = shownRows();
    VeskAccessiblePart part;
    // Beside the rows, what the owner says in the list (that it is empty).
    if (index >= shown.size()) {
        // An index past the labels gets a null label and so an empty part.
        if (QLabel *label = texts().value(index - shown.size())) {
            part.name = label->text();
            part.rect = label->geometry();
        }
        return part;
    }
    if (index < 0)
        return part;
    part.role = QAccessible::ListItem;
    part.name = shown.at(index).spoken;
    part.rect = shown.at(index).widget->geometry();
    // Only the clamped current row has the keyboard: with m_current 5 and 3 rows, row 2 does.
    part.hasKeyboard = hasFocus() && index == std::min(m_current, shown.size() - 1);
    return part;
}

void VeskReadingList::pressAccessiblePart(int index)
{
    // Label parts are not pressable; a negative index is clamped to the first row by moveTo.
    if (index >= shownRows().size())
        return;
    moveTo(index);
    setFocus(Qt::OtherFocusReason);
}

bool VeskReadingList::event(QEvent *event)
{
    // Every row gone (the log cleared): nothing to stop at until rows come.
    if (event->type() == QEvent::ChildRemoved)
        refreshStop();
    return QWidget::event(event);
}

bool VeskReadingList::eventFilter(QObject *watched, QEvent *event)
{
    // Ring painting happens only while the list itself has focus; other events pass on unchanged.
    if (event->type() != QEvent::Paint || !hasFocus())
        return QWidget::eventFilter(watched, event);
    const QList<Row> shown = shownRows();
    // With no rows the clamp yields -1, and the event passes on.
    const qsizetype current = std::min(m_current, shown.size() - 1);
    if (current < 0 || shown.at(current).widget != watched)
        return QWidget::eventFilter(watched, event);
    // The row's own painting first, so the ring lies over it.
    auto *row = static_cast<QWidget *>(watched);
    // The row paints itself through this direct call; returning true stops a second paint that
    // would cover the ring.
    static_cast<QObject *>(row)->event(event);
    QPainter painter(row);
    VeskFocusRing::paint(painter, QRectF(row->rect()), m_radius);
    return true;
}

void VeskReadingList::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    moveTo(m_current);
    VeskAccessibleControl::partsChangedAfterFocus(this);
}

void VeskReadingList::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The row that bore the ring repaints so the ring disappears.
    if (QWidget *row = rows().value(std::min<qsizetype>(m_current, rows().size() - 1)))
        row->update();
    VeskAccessibleControl::partsChanged(this);
}

void VeskReadingList::keyPressEvent(QKeyEvent *event)
{
    const qsizetype count = rows().size();
    const qsizetype at = std::min(m_current, count - 1);
    const QWidget *row = rows().value(at);
    // A page of rows: about as many as the panel shows at once.
    const qsizetype page = std::max<qsizetype>(1, row && row->height() > 0 ? 300 / row->height() : 1);
    // Any modifier but the keypad flag leaves the key to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // Steps past either end are clamped in moveTo; with no rows moveTo does nothing.
    case Qt::Key_Up: moveTo(at - 1); break;
    case Qt::Key_Down: moveTo(at + 1); break;
    case Qt::Key_Home: moveTo(0); break;
    case Qt::Key_End: moveTo(count - 1); break;
    case Qt::Key_PageUp: moveTo(at - page); break;
    case Qt::Key_PageDown: moveTo(at + page); break;
    default: QWidget::keyPressEvent(event); return;
    }
    VeskAccessibleControl::partsChanged(this);
}

void VeskReadingList::moveTo(qsizetype index)
{
    const QList<QWidget *> shown = rows();
    if (shown.isEmpty())
        return;
    // The previous row repaints so its ring is erased.
    if (QWidget *before = shown.value(std::min(m_current, shown.size() - 1)))
        before->update();
    m_current = std::clamp<qsizetype>(index, 0, shown.size() - 1);
    QWidget *row = shown.at(m_current);
    row->update();
    // The nearest enclosing scroll area scrolls the row into view, keeping 24 pixels above and
    // below it.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(row, 0, 24);
            break;
        }
    }
}

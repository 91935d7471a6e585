/*
 * Draws chevron glyphs over the arrow areas of a combo box and a spin box, and a focus ring around
 * either one while it has focus, after the base class has painted the control. Each paint event
 * asks the current style for the arrow sub-control rectangles, so the chevrons land where the
 * platform would have drawn its arrows. The combo box also tells a screen reader which choice its
 * list opens on, and on a closed box it either opens the list instead of changing the choice or
 * announces the choice a key made.
 */
#include "VeskKit/Design/VeskChevronControls.h"

#include "VeskKit/Design/VeskAccessiblePicker.h"
#include "VeskKit/Design/VeskAnnouncer.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskGlassMenu.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskSymbol.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {

void paintChevron(QWidget &widget, const QRect &area, const QString &symbol, bool enabled)
{
    if (area.isEmpty())
        return;
    // Glyph boxes are 24-unit grids with the chevron in their middle half, so
    // a box a little larger than the area's short side reads at text size.
    const qreal side = std::min<qreal>(std::min(area.width(), area.height()) * 1.6, 16.0);
    // Worked sizes: an arrow area 8 wide and 20 high gets a box of 12.8 square, and any area whose
    // short side is 10 or more gets the 16 cap; the box is centred on the area and may overhang a
    // narrow one.
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(area).center());
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing, true);
    VeskSymbol::paint(painter, box, symbol, enabled ? VeskGlassTokens::textSecondary() : VeskGlassTokens::textMuted(),
                      QFont::DemiBold);
}

// The corner radius the glass pages give these controls in their style sheets.
constexpr qreal kCornerRadius = 7;

void paintRing(QWidget &widget)
{
    // Each paint event calls this last, so the ring lies over everything the control drew.
    if (!widget.hasFocus())
        return;
    QPainter painter(&widget);
    VeskFocusRing::paint(painter, QRectF(widget.rect()), kCornerRadius);
}

} // namespace

VeskComboBox::VeskComboBox(QWidget *parent) : QComboBox(parent)
{
    VeskGlassMenu::applyLook(view(), VeskProductPalette::deepIndigo);
}

void VeskComboBox::showPopup()
{
    QComboBox::showPopup();
    // Held as a guarded pointer because the lambda runs on a later turn of the event loop, when
    // the list may already be gone.
    QPointer<QAbstractItemView> list = view();
    // After the list's own focus news, which the next turn of the loop ends.
    QTimer::singleShot(0, this, [list] {
        // Nothing is sent if the list closed meanwhile, has no current row, or no assistive
        // technology is listening.
        if (!list || !list->isVisible() || !list->currentIndex().isValid() || !QAccessible::isActive())
            return;
        QAccessibleEvent focus(list, QAccessible::Focus);
        focus.setChild(list->currentIndex().row());
        QAccessible::updateAccessibility(&focus);
    });
}

void VeskComboBox::keyPressEvent(QKeyEvent *event)
{
    // Read before the base class handles the key, which may open or close the list; it decides
    // both the diversion below and the announcement.
    const bool closed = !view()->isVisible();
    // Alt, Ctrl or Meta leave the key to the base class; Shift and the keypad flag do not count.
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    // Space is left out of the printable keys, so it still reaches the base class.
    const bool choosing = plain && !isEditable()
                          && (QList{Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                    Qt::Key_End}
                                  .contains(Qt::Key(event->key()))
                              || (!event->text().isEmpty() && event->text().at(0).isPrint()
                                  && event->key() != Qt::Key_Space));
    // Accepting the key keeps it from the base class, so the current index does not change.
    if (closed && choosing && m_choosesInListOnly) {
        showPopup();
        // A letter goes on to the list, to the first item it begins.
        if (!event->text().isEmpty() && event->text().at(0).isLetterOrNumber())
            view()->keyboardSearch(event->text());
        event->accept();
        return;
    }
    // An announcement is made only when a key on the closed box moved the choice to a real item; a
    // key that leaves the choice as it was says nothing.
    const int before = currentIndex();
    QComboBox::keyPressEvent(event);
    if (closed && currentIndex() != before && currentIndex() >= 0)
        VeskAnnouncer::announce(VeskAccessiblePicker::purposeOf(this) + QStringLiteral(": ") + currentText(), this);
}

void VeskComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // An empty arrow rectangle makes paintChevron draw nothing.
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    paintChevron(*this, arrow, QStringLiteral("chevron.down"), isEnabled());
    paintRing(*this);
}

void VeskStepper::paintEvent(QPaintEvent *event)
{
    QSpinBox::paintEvent(event);
    // With no buttons neither chevrons nor the focus ring are painted.
    if (buttonSymbols() == QAbstractSpinBox::NoButtons)
        return;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    const QRect down = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this);
    // A chevron is muted at its limit: with range 0 to 10 and value 10, the up chevron is muted
    // and the down one is not.
    paintChevron(*this, up, QStringLiteral("chevron.up"), isEnabled() && value() < maximum());
    paintChevron(*this, down, QStringLiteral("chevron.down"), isEnabled() && value() > minimum());
    paintRing(*this);
}

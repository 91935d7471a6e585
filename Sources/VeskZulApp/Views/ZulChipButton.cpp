/*
 * Draws a selectable chip: a glass rounded shape holding an optional symbol and a text, in
 * whichever of two looks the selected state picks. Both looks' label sizes are cached together
 * against the current text, and setters that change what a label measures drop that cache and ask
 * for a new layout. The size hint fits the larger of the two looks, and painting centres the
 * current label inside it.
 */
#include "Views/ZulChipButton.h"

#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskContinuousShape.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskSymbol.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ZulChipButton::ZulChipButton(const QString &text, const QString &symbol, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    // Tab focus only, so a click leaves the keyboard where it was; the fixed policy holds the chip
    // to its size hint.
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ZulChipButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    forgetLabelSizes();
    updateGeometry();
    update();
}

void ZulChipButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void ZulChipButton::setCapsule(bool capsule)
{
    m_capsule = capsule;
    update();
}

void ZulChipButton::setPadding(qreal horizontal, qreal vertical)
{
    // Padding lies outside the cached label sizes, so they stay valid.
    m_horizontalPadding = horizontal;
    m_verticalPadding = vertical;
    updateGeometry();
    update();
}

void ZulChipButton::setSpacing(qreal spacing)
{
    m_spacing = spacing;
    forgetLabelSizes();
    updateGeometry();
    update();
}

void ZulChipButton::setLooks(const Look &selected, const Look &plain)
{
    // Each look paints the symbol at its own font weight, so both weights are prepared.
    if (!m_symbol.isEmpty()) {
        VeskSymbol::prepare(m_symbol, selected.font.weight());
        VeskSymbol::prepare(m_symbol, plain.font.weight());
    }
    m_selectedLook = selected;
    m_plainLook = plain;
    forgetLabelSizes();
    updateGeometry();
    update();
}

void ZulChipButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    VeskAccessibleControl::setOn(this, selected);
    // The weights differ, so the width may too.
    updateGeometry();
    update();
}

QSizeF ZulChipButton::labelSize(const Look &look) const
{
    // Example: a 14-pixel symbol box, 6 of spacing and a text 40 wide give a width of 60 and the
    // taller of 14 and the font's line height; the spacing counts only when there is both a symbol
    // and a text.
    const QFontMetricsF metrics(look.font);
    const qreal px = veskFontPixelSize(look.font);
    const qreal symbolSide = m_symbol.isEmpty() ? 0 : VeskSymbol::boxSide(px);
    const qreal textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const qreal gap = !m_symbol.isEmpty() && !text().isEmpty() ? m_spacing : 0;
    return {symbolSide + gap + textWidth, std::max(symbolSide, metrics.height())};
}

const ZulChipButton::LabelSizes &ZulChipButton::labelSizes() const
{
    // A new text comes through the button's own setter, which says nothing.
    if (!m_labelSizes || m_labelSizes->text != text())
        m_labelSizes = LabelSizes{text(), labelSize(m_selectedLook), labelSize(m_plainLook)};
    return *m_labelSizes;
}

void ZulChipButton::forgetLabelSizes()
{
    m_labelSizes.reset();
}

QSize ZulChipButton::sizeHint() const
{
    // Wide enough for either look, so selecting never jostles the row.
    const QSizeF a = labelSizes().selected, b = labelSizes().plain;
    // Example: labels 62.3 and 58 wide with 8 of padding on each side give ceil(62.3 + 16) = 79.
    return {int(std::ceil(std::max(a.width(), b.width()) + 2 * m_horizontalPadding)),
            int(std::ceil(std::max(a.height(), b.height()) + 2 * m_verticalPadding))};
}

QSize ZulChipButton::minimumSizeHint() const
{
    return sizeHint();
}

void ZulChipButton::keyPressEvent(QKeyEvent *event)
{
    // Enter or Return with no modifier besides the keypad's clicks; every other key goes to the
    // base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ZulChipButton::paintEvent(QPaintEvent *)
{
    const Look &look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF bounds(rect());
    // A capsule ignores the corner radius and rounds with half the height.
    const qreal radius = m_capsule ? bounds.height() / 2 : m_cornerRadius;
    // Set before anything is drawn, so the pressed dimming covers the shape, the ring and the
    // label.
    if (isDown())
        painter.setOpacity(0.8);
    veskPaintGlassShape(painter, bounds, radius, look.fill, look.border, look.borderWidth);
    if (hasFocus())
        VeskFocusRing::paint(painter, bounds, radius);

    const QSizeF label = m_selected ? labelSizes().selected : labelSizes().plain;
    // Clamped to the room between the paddings, so on a chip narrower than its hint the label
    // starts at the left padding instead of spilling past it.
    const qreal width = std::min(label.width(), bounds.width() - 2 * m_horizontalPadding);
    qreal x = bounds.center().x() - width / 2;
    const qreal px = veskFontPixelSize(look.font);
    if (!m_symbol.isEmpty()) {
        const qreal side = VeskSymbol::boxSide(px);
        VeskSymbol::paint(painter, QRectF(x, bounds.center().y() - side / 2, side, side), m_symbol, look.foreground,
                          look.font.weight());
        x += side + (text().isEmpty() ? 0 : m_spacing);
    }
    if (!text().isEmpty()) {
        const QFontMetricsF metrics(look.font);
        // The room left after the symbol; the extra pixel lets a text that fits to within a pixel
        // draw whole instead of elided.
        const qreal room = std::max(0.0, bounds.right() - m_horizontalPadding - x);
        painter.setFont(look.font);
        painter.setPen(look.foreground);
        painter.drawText(QRectF(x, bounds.top(), room + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, room + 1));
    }
}

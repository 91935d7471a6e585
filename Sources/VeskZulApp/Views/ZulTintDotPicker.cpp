/*
 * Draws a fixed-size row of coloured dots, one per note tint, and reports a chosen tint through
 * the callback given at construction without changing its own selection; the owner shows the
 * result by calling setSelected. dotRect gives each dot's square from the tint's integer value and
 * an overflow margin, and that one geometry serves painting, click and tooltip hit tests, and the
 * rectangles of the accessible radio-button parts. The keyboard moves a separate ring tint, which
 * is reset to the selection on focus-in. Changes of selection, language or focus are announced
 * through VeskAccessibleControl.
 */
#include "Views/ZulTintDotPicker.h"

#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Localization/VeskText.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Opacity and pen width of the white outline over a dot; paintEvent multiplies the width by the
// dot's scale.
struct Ring {
    qreal opacity;
    qreal width;
};

// The selected dot's outline is nearly opaque and three times as wide as the faint outline on the
// other dots.
constexpr Ring kSelectedRing{0.92, 1.5};
constexpr Ring kOtherRing{0.2, 0.5};

} // namespace

ZulTintDotPicker::ZulTintDotPicker(ZulNoteTint selected, qreal dotSize, std::function<void(ZulNoteTint)> onSelect,
                                   QWidget *parent)
    : QWidget(parent), m_selected(selected), m_dotSize(dotSize), m_onSelect(std::move(onSelect)),
      m_keyboardTint(selected)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab focus only, so clicking a dot picks it without taking keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    VeskAccessibleControl::setRole(this, QAccessible::Grouping);
    nameForLanguage();
}

// The row takes the keyboard as one stop, so it is named as a whole too,
// with the tint it holds: arriving, a reader hears that first.
void ZulTintDotPicker::nameForLanguage()
{
    // Joins a prefix and the tint's label, each chosen between two strings by m_language.
    setAccessibleName(veskText(QStringLiteral("Note tint: "), QStringLiteral("Not rengi: "), m_language) +
                      veskText(labelEN(m_selected), labelTR(m_selected), m_language));
}

void ZulTintDotPicker::setSelected(ZulNoteTint tint)
{
    // Skipping an unchanged tint avoids repainting and re-announcing when the owner echoes back
    // the tint just reported.
    if (tint == m_selected)
        return;
    m_selected = tint;
    nameForLanguage();
    update();
    VeskAccessibleControl::partsChanged(this);
}

void ZulTintDotPicker::setLanguage(VeskLanguage language)
{
    if (language == m_language)
        return;
    m_language = language;
    nameForLanguage();
    VeskAccessibleControl::partsChanged(this);
}

int ZulTintDotPicker::accessiblePartCount() const
{
    return int(ZulNoteTintAllCases().size());
}

VeskAccessiblePart ZulTintDotPicker::accessiblePart(int index) const
{
    // The index must lie in 0..accessiblePartCount()-1; pressAccessiblePart checks this range, but
    // this method does not.
    const ZulNoteTint tint = ZulNoteTintAllCases().at(index);
    VeskAccessiblePart part;
    part.role = QAccessible::RadioButton;
    part.name = veskText(labelEN(tint), labelTR(tint), m_language);
    part.rect = dotRect(tint).toAlignedRect();
    part.isOn = tint == m_selected;
    // Matches paintEvent, which draws the focus ring only while the widget has focus.
    part.hasKeyboard = hasFocus() && tint == m_keyboardTint;
    return part;
}

void ZulTintDotPicker::pressAccessiblePart(int index)
{
    // Only reports the tint; m_selected changes when the owner calls setSelected.
    if (m_onSelect && index >= 0 && index < accessiblePartCount())
        m_onSelect(ZulNoteTintAllCases().at(index));
}

int ZulTintDotPicker::overflowMargin() const
{
    // Leaves room for the selected dot's growth past its square, one pixel, and the focus ring;
    // e.g. dotSize 16, scale 1.25 and ring width 2 give 2 + 1 + 2 = 5.
    return int(std::ceil(m_dotSize * (selectedScale - 1) / 2 + 1 + VeskFocusRing::width));
}

QRectF ZulTintDotPicker::dotRect(ZulNoteTint tint) const
{
    const qreal margin = overflowMargin();
    // E.g. tint value 2 with dotSize 16 and spacing 6 starts at margin + 44.
    const qreal x = margin + int(tint) * (m_dotSize + spacing);
    return {x, margin, m_dotSize, m_dotSize};
}

QString ZulTintDotPicker::helpText(ZulNoteTint tint)
{
    return labelEN(tint);
}

QSize ZulTintDotPicker::sizeHint() const
{
    const qreal count = qreal(ZulNoteTintAllCases().size());
    // n dots with n-1 gaps between them, plus the margin on both sides so the enlarged dot and
    // focus ring are not clipped.
    const qreal width = count * m_dotSize + (count - 1) * spacing;
    const int margin = overflowMargin();
    return {int(std::ceil(width)) + 2 * margin, int(std::ceil(m_dotSize)) + 2 * margin};
}

QSize ZulTintDotPicker::minimumSizeHint() const
{
    return sizeHint();
}

std::optional<ZulNoteTint> ZulTintDotPicker::tintAt(QPointF position) const
{
    // Tests the unscaled square, so gaps and margins yield nullopt, as does the enlarged selected
    // dot's outer rim.
    for (ZulNoteTint tint : ZulNoteTintAllCases())
        if (dotRect(tint).contains(position))
            return tint;
    return std::nullopt;
}

bool ZulTintDotPicker::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto tint = tintAt(help->pos()))
            QToolTip::showText(help->globalPos(), helpText(*tint), this, dotRect(*tint).toAlignedRect());
        else
            QToolTip::hideText();
        // Returning true even when hiding keeps the base class from showing a tip of its own; the
        // rect closes the tip once the pointer leaves that dot.
        return true;
    }
    return QWidget::event(event);
}

void ZulTintDotPicker::focusInEvent(QFocusEvent *event)
{
    // Arriving at the row, the ring starts on the note's own colour.
    m_keyboardTint = m_selected;
    QWidget::focusInEvent(event);
    VeskAccessibleControl::partsChangedAfterFocus(this);
}

void ZulTintDotPicker::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    VeskAccessibleControl::partsChanged(this);
}

void ZulTintDotPicker::keyPressEvent(QKeyEvent *event)
{
    const auto tints = ZulNoteTintAllCases();
    const qsizetype at = std::find(tints.begin(), tints.end(), m_keyboardTint) - tints.begin();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Clamped, not wrapped: Left at index 0 stays at 0, so moved is false and nothing is
        // reported.
        const qsizetype next = std::clamp<qsizetype>(at + (event->key() == Qt::Key_Left ? -1 : 1), 0,
                                                     qsizetype(tints.size()) - 1);
        const bool moved = tints[size_t(next)] != m_keyboardTint;
        m_keyboardTint = tints[size_t(next)];
        update();
        VeskAccessibleControl::partsChanged(this);
        // A group of radio buttons chooses as the arrows move.
        if (moved && m_onSelect)
            m_onSelect(m_keyboardTint);
        return;
    }
    // Reports the ring tint even when it is already selected.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_onSelect)
            m_onSelect(m_keyboardTint);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZulTintDotPicker::mousePressEvent(QMouseEvent *event)
{
    // Any other button clears the pending press.
    m_pressed = event->button() == Qt::LeftButton ? tintAt(event->position()) : std::nullopt;
    event->accept();
}

void ZulTintDotPicker::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and release on the same dot.
    const std::optional<ZulNoteTint> pressed = m_pressed;
    m_pressed.reset();
    // Releasing with another button, off the dots or on a different dot cancels the click.
    if (event->button() != Qt::LeftButton || !pressed || tintAt(event->position()) != pressed)
        return;
    if (m_onSelect)
        m_onSelect(*pressed);
}

void ZulTintDotPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (ZulNoteTint tint : ZulNoteTintAllCases()) {
        const bool isSelected = tint == m_selected;
        const QRectF square = dotRect(tint);
        const qreal scale = isSelected ? selectedScale : 1.0;
        const qreal side = m_dotSize * scale;
        // Centred on the unscaled square, so a scaled dot spills into the margin.
        const QRectF dot(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        painter.setPen(Qt::NoPen);
        painter.setBrush(veskColorFromHex(accentHex(tint)));
        painter.drawEllipse(dot);
        // The ring lies inside the dot's edge; it scales with the dot.
        const Ring ring = isSelected ? kSelectedRing : kOtherRing;
        const qreal width = ring.width * scale;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(veskColorFromHex(0xFFFFFF, ring.opacity), width));
        // Inset by half the pen width so the stroke stays inside the dot's edge.
        painter.drawEllipse(dot.adjusted(width / 2, width / 2, -width / 2, -width / 2));
        if (hasFocus() && tint == m_keyboardTint)
            VeskFocusRing::paintCircle(painter, dot.center(), side / 2);
    }
}

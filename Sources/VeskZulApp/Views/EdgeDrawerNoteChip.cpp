/*
 * A pill-shaped button for one note in the drawer's chip strip: a dot in the note's tint, then its
 * title on one line, elided to fit. Selection drives the colours, the font weight and the on state
 * of its radio-button accessibility role. setNote and setLook update a chip in place, and skip the
 * repaint when nothing shown has changed. The static widthFor and heightFor measure a chip for
 * given font metrics and text, and sizeHint uses them. Focus comes only by Tab, and Enter clicks
 * the chip as Space does.
 */
#include "Views/EdgeDrawerNoteChip.h"

#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskContinuousShape.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassTokens.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

EdgeDrawerNoteChip::EdgeDrawerNoteChip(const QUuid &noteID, const QString &title, ZulNoteTint tint, bool selected,
                                       QWidget *parent)
    : QAbstractButton(parent), m_noteID(noteID), m_tint(tint), m_selected(selected)
{
    // The strip is one Tab stop; the drawer moves the keyboard along it.
    setFocusPolicy(Qt::TabFocus);
    // The chip keeps exactly its sizeHint size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // One of the notes is open: the chips are a group of radio buttons.
    VeskAccessibleControl::setRole(this, QAccessible::RadioButton);
    VeskAccessibleControl::setOn(this, selected);
    // The members already hold this tint and selection, so only the title decides here: an empty
    // title makes setLook return at once, leaving the accessible name unset.
    setLook(title, tint, selected);
}

QString EdgeDrawerNoteChip::shownTitle(const QString &title)
{
    // A chip is a single line: line breaks of a title would not show anyway.
    if (!title.contains(QLatin1Char('\n')))
        return title;
    QString oneLine = title;
    // Each '\n' becomes a space, so "a\nb" shows as "a b"; other line-break characters are left as
    // they are.
    return oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void EdgeDrawerNoteChip::setNote(const QUuid &noteID, const QString &title, ZulNoteTint tint, bool selected)
{
    // The ID is replaced even when setLook finds nothing visible changed.
    m_noteID = noteID;
    setLook(title, tint, selected);
}

void EdgeDrawerNoteChip::setLook(const QString &title, ZulNoteTint tint, bool selected)
{
    const QString oneLine = shownTitle(title);
    // One whose note changed what it does not show stays as it is.
    if (oneLine == text() && tint == m_tint && selected == m_selected)
        return;
    m_tint = tint;
    m_selected = selected;
    setText(oneLine);
    setAccessibleName(oneLine);
    VeskAccessibleControl::setOn(this, selected);
    update();
}

QColor EdgeDrawerNoteChip::titleColour() const
{
    return m_selected ? QColor(Qt::white) : VeskGlassTokens::textSecondary();
}

QColor EdgeDrawerNoteChip::fillColour() const
{
    // A selected chip is filled with its tint's accent at 24% alpha; others get a faint white.
    return m_selected ? veskColorFromHex(accentHex(m_tint), 0.24) : veskColorFromHex(0xFFFFFF, 0.05);
}

QColor EdgeDrawerNoteChip::borderColour() const
{
    return m_selected ? veskColorFromHex(accentHex(m_tint), 0.55) : QColor(Qt::transparent);
}

QFont EdgeDrawerNoteChip::titleFont() const
{
    return titleFont(m_selected);
}

QFont EdgeDrawerNoteChip::titleFont(bool selected)
{
    // DemiBold when selected, Medium otherwise, so a chip's measured width changes with its
    // selection.
    return veskSystemFont(fontPixelSize, selected ? QFont::DemiBold : QFont::Medium);
}

int EdgeDrawerNoteChip::widthFor(const QFontMetricsF &metrics, const QString &shownTitle)
{
    // Padding on both sides, plus the dot, the gap and the title's advance, rounded up. For
    // example, with padding 8, dot 6, gap 5 and a 40.2-wide title: 16 + 6 + 5 + 40.2 = 67.2, which
    // gives 68.
    return int(std::ceil(horizontalPadding * 2 + dotSide + spacing + metrics.horizontalAdvance(shownTitle)));
}

int EdgeDrawerNoteChip::heightFor(const QFontMetricsF &metrics)
{
    // The taller of the text line and the dot, plus top and bottom padding, rounded up.
    return int(std::ceil(verticalPadding * 2 + std::max(metrics.height(), dotSide)));
}

QSize EdgeDrawerNoteChip::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    return QSize(widthFor(metrics, text()), heightFor(metrics));
}

void EdgeDrawerNoteChip::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the chip's note, as Space (the button's own) does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits clicked just as a mouse click would, so the strip treats both the same
        // way.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void EdgeDrawerNoteChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // A corner radius of half the height makes both ends fully round.
    veskPaintGlassShape(painter, bounds, bounds.height() / 2, fillColour(), borderColour(), 0.5);
    if (hasFocus())
        VeskFocusRing::paint(painter, bounds, bounds.height() / 2);

    // The dot sits horizontalPadding from the left edge and is centred vertically.
    const QRectF dot(horizontalPadding, bounds.center().y() - dotSide / 2, dotSide, dotSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(veskColorFromHex(accentHex(m_tint)));
    painter.drawEllipse(dot);

    painter.setFont(titleFont());
    painter.setPen(titleColour());
    // The text runs from the gap after the dot to the right padding.
    const QRectF textArea(dot.right() + spacing, 0, bounds.width() - dot.right() - spacing - horizontalPadding,
                          bounds.height());
    // Eliding happens at paint time, so a title wider than the chip ends in an ellipsis while
    // sizeHint still measures the full text.
    const QString shown = QFontMetricsF(titleFont()).elidedText(text(), Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

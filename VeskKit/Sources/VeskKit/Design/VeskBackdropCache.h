#pragma once

#include <QPixmap>
#include <QRegion>
#include <QSize>

#include <functional>

class QPainter;
class QRectF;

// A translucent backdrop drawn once for its size and look, then copied. A
// repaint of a few rows (a chip, a result, the caret's line) copies those
// rows of it instead of filling the surface's gradients and clips again,
// and a copy of an unscaled pixmap is done where it is asked for, never
// handed to the painting threads large fills go to.
class VeskBackdropCache
{
public:
    // An opaque backdrop hides whatever lies under it, so drawn straight onto
    // the surface it gives the pixels its copy would: a paint of the whole
    // surface (a window's first frame, a resize) draws it there, and the copy
    // is made for the first repaint of a part. A translucent one is always
    // drawn into its copy first: blended straight over what lies below, it
    // could round differently.
    enum class Coverage { translucent, opaque };

    explicit VeskBackdropCache(Coverage coverage = Coverage::translucent) : m_coverage(coverage) {}

    // Draws the whole backdrop of a surface `bounds` big, from (0, 0).
    using Painter = std::function<void(QPainter &painter, const QRectF &bounds)>;

    // Paints `region` of the backdrop of a surface `size` big at `ratio`
    // device pixels a point. `look` names everything else the drawing
    // depends on (tints, opacities); another size, ratio or look draws it
    // anew with `paintBackdrop`.
    void paint(QPainter &painter, const QRegion &region, const QSize &size, qreal ratio, quint64 look,
               const Painter &paintBackdrop);

    // How often the backdrop was drawn anew.
    int drawCount() const { return m_drawCount; }

private:
    Coverage m_coverage;
    QPixmap m_pixmap;
    QSize m_size;
    qreal m_ratio = 0;
    quint64 m_look = 0;
    int m_drawCount = 0;
};

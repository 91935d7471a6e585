/*
 * Draws a backdrop through the caller's function into a pixmap kept for one size, ratio and look,
 * then copies only the asked region's rectangles out of it. An opaque backdrop that is stale and
 * asked for over the whole surface is drawn straight instead and leaves no pixmap, so the next
 * partial repaint draws it into a fresh copy.
 */
#include "VeskKit/Design/VeskBackdropCache.h"

#include <QPainter>

#include <cmath>

void VeskBackdropCache::paint(QPainter &painter, const QRegion &region, const QSize &size, qreal ratio, quint64 look,
                              const Painter &paintBackdrop)
{
    if (size.isEmpty())
        return;
    const bool stale = m_pixmap.isNull() || size != m_size || ratio != m_ratio || look != m_look;
    // Only when the region leaves no part of the surface uncovered, as a first frame or a resize
    // does.
    if (stale && m_coverage == Coverage::opaque && (QRegion(QRect(QPoint(0, 0), size)) - region).isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        paintBackdrop(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.restore();
        m_pixmap = QPixmap();
        ++m_drawCount;
        return;
    }
    if (stale) {
        // Sized in device pixels, rounded up: 101x50 points at ratio 1.5 give 152x75.
        m_pixmap = QPixmap(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
        m_pixmap.setDevicePixelRatio(ratio);
        m_pixmap.fill(Qt::transparent);
        QPainter drawing(&m_pixmap);
        drawing.setRenderHint(QPainter::Antialiasing);
        paintBackdrop(drawing, QRectF(QPointF(0, 0), QSizeF(size)));
        drawing.end();
        m_size = size;
        m_ratio = ratio;
        m_look = look;
        ++m_drawCount;
    }
    for (const QRect &rect : region) {
        const QRect part = rect & QRect(QPoint(0, 0), size);
        if (part.isEmpty())
            continue;
        // The source rectangle is in the pixmap's own pixels, so the part in points is scaled by
        // the ratio.
        const QRectF source(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio);
        painter.drawPixmap(QRectF(part), m_pixmap, source);
    }
}

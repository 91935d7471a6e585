/*
 * Draws a dark translucent backdrop with rounded corners. A small corner mask is built once for
 * each corner setting, and every paint fills a layer with the material's tint and cuts it down to
 * that mask, stretched over the widget like a nine-patch. Corner changes from the constructor and
 * from updateView both go through applyCorners, which caches the mask as an image and as a pixmap.
 * paintEvent reads only the material and the cached mask.
 */
#include "Views/ZulVibrancyView.h"

#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

#include <cmath>

namespace {

// Masks are drawn at twice their point size so corners stay smooth on dense
// screens and when scaled.
constexpr qreal kMaskScale = 2.0;

// One closed outline with its own radius per corner; a corner of radius 0
// stays sharp. Each curve has both control points at the corner itself.
QPainterPath cornerPath(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl)
{
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // A radius of 0 skips the curve, so the two straight edges meet in a sharp corner.
    if (tr > 0)
        path.cubicTo(r.right(), r.top(), r.right(), r.top(), r.right(), r.top() + tr);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.cubicTo(r.right(), r.bottom(), r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.cubicTo(r.left(), r.bottom(), r.left(), r.bottom(), r.left(), r.bottom() - bl);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.cubicTo(r.left(), r.top(), r.left(), r.top(), r.left() + tl, r.top());
    path.closeSubpath();
    return path;
}

} // namespace

ZulVibrancyView::ZulVibrancyView(ZulVisualEffectMaterial material, ZulVisualEffectBlendingMode blendingMode,
                                 ZulVisualEffectState state, ZulGlassCorners corners, QWidget *parent)
    : QWidget(parent), m_material(material), m_blendingMode(blendingMode), m_state(state)
{
    // Lets the tint's alpha and the masked-off corners show what lies behind the widget.
    setAttribute(Qt::WA_TranslucentBackground);
    applyCorners(corners);
}

void ZulVibrancyView::updateView(ZulVisualEffectMaterial material, ZulVisualEffectBlendingMode blendingMode,
                                 ZulVisualEffectState state, ZulGlassCorners corners)
{
    bool changed = false;
    if (material != m_material) {
        m_material = material;
        changed = true;
    }
    // Blending mode and state never set `changed`: paintEvent ignores them, so writing them needs
    // no repaint.
    if (blendingMode != m_blendingMode)
        m_blendingMode = blendingMode;
    if (state != m_state)
        m_state = state;
    if (!m_appliedCorners || *m_appliedCorners != corners) {
        applyCorners(corners);
        changed = true;
    }
    if (changed)
        update();
}

void ZulVibrancyView::applyCorners(const ZulGlassCorners &corners)
{
    m_mask = makeMaskImage(corners);
    // With no mask (radius 0 or less) the pixmap is empty, and paintEvent fills the whole
    // rectangle instead.
    m_maskPixmap = m_mask ? QPixmap::fromImage(m_mask->image) : QPixmap();
    m_appliedCorners = corners;
    ++m_maskBuildCount;
}

std::optional<ZulMaskImage> ZulVibrancyView::makeMaskImage(const ZulGlassCorners &corners)
{
    const qreal r = corners.radius;
    // Written as !(r > 0) so that a NaN radius also gives no mask.
    if (!(r > 0))
        return std::nullopt;
    const qreal left = corners.roundsLeft() ? r : 0;
    const qreal right = corners.roundsRight() ? r : 0;
    // The mask holds just the rounded corners and a 2-point band. With r = 10 and all corners
    // rounded it is 22 by 22 points (44 by 44 pixels). With one side rounded it is 12 points wide,
    // since the flat side has no cap.
    const qreal width = corners.kind == ZulGlassCorners::Kind::all ? 2 * r + 2 : r + 2;
    const qreal height = 2 * r + 2;

    QImage image(int(std::ceil(width * kMaskScale)), int(std::ceil(height * kMaskScale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kMaskScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Both left corners take the left radius and both right corners the right radius, so a
    // one-sided mask stays square on its other side.
    painter.fillPath(cornerPath(QRectF(0, 0, width, height), left, right, right, left), Qt::black);
    painter.end();

    // Caps are whole points: r on each rounded side and on top and bottom, which leaves the
    // 2-point middle band for paintEvent to stretch.
    const int inset = int(std::lround(r));
    return ZulMaskImage{image, QMargins(corners.roundsLeft() ? inset : 0, inset, corners.roundsRight() ? inset : 0,
                                        inset)};
}

QColor ZulVibrancyView::materialTint(ZulVisualEffectMaterial material)
{
    // Dark-look tints: the heads-up material is the deepest and clearest.
    switch (material) {
    case ZulVisualEffectMaterial::hudWindow: return QColor(20, 21, 27, 204);
    case ZulVisualEffectMaterial::popover: return QColor(36, 37, 43, 224);
    case ZulVisualEffectMaterial::menu: return QColor(38, 39, 45, 230);
    case ZulVisualEffectMaterial::sidebar: return QColor(30, 31, 37, 214);
    case ZulVisualEffectMaterial::underWindowBackground: return QColor(26, 27, 33, 235);
    }
    // Reached only for a value outside the listed enumerators.
    return QColor(20, 21, 27, 204);
}

QColor ZulVibrancyView::underTextTint(ZulVisualEffectMaterial material)
{
    QColor tint = materialTint(material);
    tint.setAlpha(255);
    return tint;
}

void ZulVibrancyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor tint = materialTint(m_material);
    if (!m_mask) {
        painter.fillRect(rect(), tint);
        return;
    }
    // Fill, then keep only what the stretched mask covers. The work happens
    // at the mask's own scale so corners are copied pixel for pixel and the
    // uniform middle bands stretch without any filtering at their seams.
    const QSize layerSize = size() * kMaskScale;
    QImage layer(layerSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(tint);
    QPixmap source = m_maskPixmap;
    // At a ratio of 1, qDrawBorderPixmap measures the source and its insets in raw pixels, as the
    // layer is.
    source.setDevicePixelRatio(1.0);
    const QMargins pixelInsets = m_mask->capInsets * int(kMaskScale);
    QPainter masking(&layer);
    masking.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // DestinationIn scales the tint's alpha by the mask's, so antialiased edge pixels stay partly
    // transparent.
    masking.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    qDrawBorderPixmap(&masking, QRect(QPoint(0, 0), layerSize), pixelInsets, source, source.rect(), pixelInsets);
    masking.end();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The double-sized layer is smoothed back down into the widget: a 100 by 40 view paints a 200
    // by 80 layer.
    painter.drawImage(QRectF(rect()), layer);
}

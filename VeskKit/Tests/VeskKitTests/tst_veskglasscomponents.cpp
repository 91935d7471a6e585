/*
 * Tests for the glass widgets: buttons, card, ground background, backdrop cache, toast banner and
 * styled input field. Each test builds one widget and reads its size hint or fonts, or renders it
 * alone onto a transparent image. It then checks chosen pixels' alpha against the expected layer
 * opacities, with `over` combining a border and its fill. Data-driven tests pair a `_data` method
 * with QFETCH. Tests that send mouse events or wait for time show the widget and wait for exposure
 * first.
 */
#include "VeskKit/Design/VeskBackdropCache.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassCard.h"
#include "VeskKit/Design/VeskGlassInputField.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskGroundBackground.h"
#include "VeskKit/Design/VeskToastBanner.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// The widget alone on a transparent image, so alphas read as drawn.
QImage renderAlone(QWidget &widget)
{
    // ARGB32 keeps alpha unpremultiplied, so qAlpha reads coverage directly, and the transparent
    // fill makes every pixel the widget leaves untouched read 0.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Passing only DrawChildren leaves out DrawWindowBackground, so the palette's window colour is
    // not painted under the widget and only its own layers reach the image.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void compareAlpha(const QImage &image, QPoint at, double expected)
{
    // The tolerance is two steps of 255: an expected 0.10 (25.5) accepts alphas 24 to 27.
    const int alpha = qAlpha(image.pixel(at));
    QVERIFY2(std::abs(alpha - expected * 255.0) <= 2.0,
             qPrintable(QStringLiteral("alpha %1 at (%2, %3), expected %4")
                            .arg(alpha).arg(at.x()).arg(at.y()).arg(expected * 255.0)));
}

// A one-pixel border over a fill: the two layers composited.
double over(double top, double bottom)
{
    // Porter-Duff "over" on alphas alone: over(0.14, 0.10) = 0.14 + 0.10 × 0.86 = 0.226, about 58
    // of 255.
    return top + bottom * (1 - top);
}

bool containsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    // Both bounds are inclusive, as QRect::bottom and right are. A match needs a fully opaque
    // pixel with each channel within 2 of the colour.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) == 255 && std::abs(qRed(px) - colour.red()) <= 2 &&
                std::abs(qGreen(px) - colour.green()) <= 2 && std::abs(qBlue(px) - colour.blue()) <= 2)
                return true;
        }
    return false;
}

// The columns holding bright label ink (text or symbol).
std::pair<int, int> inkColumns(const QImage &image, int threshold)
{
    // With no pixel above the threshold the pair stays (width, -1). The callers' range checks then
    // fail rather than pass by accident.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // Only alpha is compared with the threshold. Every row is scanned, but only the
            // leftmost and rightmost columns are kept.
            if (qAlpha(px) > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {left, right};
}

} // namespace

// QTest runs these private slots in declaration order and calls each `_data` slot to supply rows
// for the test of the same name.
class TestVeskGlassComponents : public QObject {
    Q_OBJECT
private slots:
    void buttonSizeIsLabelPlusPadding_data();
    void buttonSizeIsLabelPlusPadding();
    void glassButtonLayers_data();
    void glassButtonLayers();
    void glassButtonPressIsImmediate();
    void primaryButtonPressEasesAndShrinks();
    void onlyTheRoundedRectangleClicks_data();
    void onlyTheRoundedRectangleClicks();
    void labelFontTakesPrecedence();
    void glassCardInsetsAndPaints_data();
    void glassCardInsetsAndPaints();
    void groundBackgroundGradient_data();
    void groundBackgroundGradient();
    void backdropCopiesWhatItDrew_data();
    void backdropCopiesWhatItDrew();
    void opaqueBackdropIsDrawnStraightWhenWhole_data();
    void opaqueBackdropIsDrawnStraightWhenWhole();
    void toastGeometry();
    void toastSymbolColour_data();
    void toastSymbolColour();
    void toastStaysUntilItsOwnerRemovesIt();
    void inputFieldStyle();
};

void TestVeskGlassComponents::buttonSizeIsLabelPlusPadding_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("hPad");
    QTest::addColumn<double>("vPad");
    QTest::addColumn<double>("fontSize");
    // Per style: horizontal and vertical padding and the label's pixel size. Primary uses 14/7 at
    // 13 px, glass uses 11/6 at 12.5 px.
    QTest::newRow("primary text") << true << "New Note" << "" << 14.0 << 7.0 << 13.0;
    QTest::newRow("primary symbol and text") << true << "Create New Note" << "plus" << 14.0 << 7.0 << 13.0;
    QTest::newRow("glass text") << false << "Export" << "" << 11.0 << 6.0 << 12.5;
    QTest::newRow("glass symbol only") << false << "" << "pin.fill" << 11.0 << 6.0 << 12.5;
}

void TestVeskGlassComponents::buttonSizeIsLabelPlusPadding()
{
    QFETCH(bool, primary);
    QFETCH(QString, text);
    QFETCH(QString, symbol);
    QFETCH(double, hPad);
    QFETCH(double, vPad);
    QFETCH(double, fontSize);
    VeskButton button = primary ? VeskButton(VeskPrimaryButtonStyle{}, text, symbol)
                                : VeskButton(VeskGlassButtonStyle{}, text, symbol);
    QCOMPARE(veskFontPixelSize(button.labelFont()), fontSize);
    QCOMPARE(button.labelFont().weight(), primary ? QFont::DemiBold : QFont::Medium);
    const QFontMetricsF metrics(button.labelFont());
    const QSize hint = button.sizeHint();
    // The symbol is a square of 1.2 × the font size: 13 → 15.6, 12.5 → 15.
    const double symbolSide = symbol.isEmpty() ? 0 : fontSize * 1.2;
    const double labelHeight = std::max(text.isEmpty() ? 0 : metrics.height(), symbolSide);
    // For "glass symbol only", the label height is 15 (no text), plus 2 × 6, giving a hint height
    // of exactly 27.
    QCOMPARE(hint.height(), int(std::ceil(labelHeight + 2 * vPad)));
    // Width is only bounded below, as the hint may round up or add space between symbol and text.
    QVERIFY(hint.width() >= metrics.horizontalAdvance(text) + symbolSide + 2 * hPad);

    // The label's ink sits inside the padding and starts right at it.
    button.resize(hint);
    const QImage image = renderAlone(button);
    // The alpha threshold is higher for the primary style, whose opaque fill would otherwise count
    // as ink.
    const auto [left, right] = inkColumns(image, primary ? 250 : 200);
    // A glyph keeps a margin inside its box; text starts at its edge.
    const double slack = text.isEmpty() ? symbolSide / 3 : 3;
    // For "glass text" the first ink column must lie in 10 to 14. For "glass symbol only" the
    // slack widens to 15 / 3 = 5, allowing 10 to 16.
    QVERIFY2(left >= hPad - 1 && left <= hPad + slack, qPrintable(QString::number(left)));
    QVERIFY2(right <= hint.width() - hPad + 1 && right >= hint.width() - hPad - 1 - slack,
             qPrintable(QString::number(right)));
}

void TestVeskGlassComponents::glassButtonLayers_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<double>("fill");
    QTest::addColumn<double>("border");
    QTest::addColumn<double>("opacity");
    // Fill and border alphas per state; pressing multiplies every layer by 0.78 rather than
    // changing the colours.
    QTest::newRow("inactive") << false << false << 0.10 << 0.14 << 1.0;
    QTest::newRow("inactive pressed") << false << true << 0.10 << 0.14 << 0.78;
    QTest::newRow("active") << true << false << 0.16 << 0.28 << 1.0;
    QTest::newRow("active pressed") << true << true << 0.16 << 0.28 << 0.78;
}

void TestVeskGlassComponents::glassButtonLayers()
{
    QFETCH(bool, active);
    QFETCH(bool, pressed);
    QFETCH(double, fill);
    QFETCH(double, border);
    QFETCH(double, opacity);
    VeskButton button(VeskGlassButtonStyle{active});
    QCOMPARE(button.isActive(), active);
    button.resize(80, 30);
    // setDown puts the button in its pressed state without any mouse event.
    button.setDown(pressed);
    const QImage image = renderAlone(button);
    // The pressed opacity applies to each layer, as to any view's layers.
    compareAlpha(image, QPoint(40, 15), fill * opacity);
    // Column 0 is on the border over the fill. For "inactive pressed": 0.1092 over 0.078 = 0.1787,
    // about 46.
    compareAlpha(image, QPoint(0, 15), over(border * opacity, fill * opacity));
    // Row 29 is the bottom border, so it composites the same as the left edge.
    compareAlpha(image, QPoint(40, 29), over(border * opacity, fill * opacity));
    // Radius 8: the very corner is outside the shape.
    compareAlpha(image, QPoint(0, 0), 0);
}

void TestVeskGlassComponents::glassButtonPressIsImmediate()
{
    VeskButton button(VeskGlassButtonStyle{}, QStringLiteral("Copy"));
    button.resize(button.sizeHint());
    // Shown and exposed so that QTest's mouse events reach the widget.
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    // Compared right after the press, before any event loop turn, so the glass style must set the
    // amount at once.
    QCOMPARE(button.pressAmount(), 1.0);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(button.pressAmount(), 0.0);
}

void TestVeskGlassComponents::primaryButtonPressEasesAndShrinks()
{
    VeskButton button(VeskPrimaryButtonStyle{});
    button.resize(100, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QImage rest = renderAlone(button);
    // At rest the primary fill is 0.96 up to the outermost column.
    compareAlpha(rest, QPoint(50, 15), 0.96);
    compareAlpha(rest, QPoint(0, 15), 0.96);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 15));
    // Eased, not switched: nothing has moved before the event loop runs.
    QVERIFY(button.pressAmount() < 1.0);
    // QTRY_COMPARE spins the event loop until the eased value arrives or its timeout ends.
    QTRY_COMPARE(button.pressAmount(), 1.0);
    const QImage pressed = renderAlone(button);
    compareAlpha(pressed, QPoint(50, 15), 0.82);
    // Scaled to 0.98 about the centre: the outermost column is left empty.
    compareAlpha(pressed, QPoint(0, 15), 0);
    // Scaling 100 pixels by 0.98 about x = 50 maps the edges to 1 and 99, so column 2 is solid
    // fill again.
    compareAlpha(pressed, QPoint(2, 15), 0.82);

    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 15));
    // The release is eased too: it has not reached 0 before the loop runs.
    QVERIFY(button.pressAmount() > 0.0);
    QTRY_COMPARE(button.pressAmount(), 0.0);
    compareAlpha(renderAlone(button), QPoint(0, 15), 0.96);
}

void TestVeskGlassComponents::onlyTheRoundedRectangleClicks_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("clicks");
    // Points on a 100 × 30 button. Corner pixels fall outside the rounded shape, while a point
    // three pixels in on the middle row is inside.
    QTest::newRow("centre") << QPoint(50, 15) << true;
    QTest::newRow("inside the padding") << QPoint(3, 15) << true;
    QTest::newRow("top left corner") << QPoint(1, 1) << false;
    QTest::newRow("bottom right corner") << QPoint(99, 29) << false;
}

void TestVeskGlassComponents::onlyTheRoundedRectangleClicks()
{
    QFETCH(QPoint, at);
    QFETCH(bool, clicks);
    VeskButton button(VeskPrimaryButtonStyle{}, QStringLiteral("Go"));
    button.resize(100, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, at);
    // A click outside the shape must emit nothing, not merely be ignored after emitting.
    QCOMPARE(clicked.count(), clicks ? 1 : 0);
}

void TestVeskGlassComponents::labelFontTakesPrecedence()
{
    VeskButton button(VeskGlassButtonStyle{}, QString(), QStringLiteral("pin"));
    const int styleHeight = button.sizeHint().height();
    button.setLabelFont(veskSystemFont(20, QFont::DemiBold));
    QCOMPARE(veskFontPixelSize(button.labelFont()), 20.0);
    // With no text, height is the symbol alone: 20 × 1.2 + 2 × 6 = 36.
    QCOMPARE(button.sizeHint().height(), int(std::ceil(20 * 1.2 + 2 * 6)));
    QVERIFY(button.sizeHint().height() > styleHeight);
    // std::nullopt drops the override, so the hint returns to the style font's height.
    button.setLabelFont(std::nullopt);
    QCOMPARE(button.sizeHint().height(), styleHeight);
}

void TestVeskGlassComponents::glassCardInsetsAndPaints_data()
{
    QTest::addColumn<double>("padding");
    QTest::addColumn<double>("radius");
    QTest::newRow("settings card") << 18.0 << 16.0;
    QTest::newRow("receipt card") << 20.0 << 14.0;
    QTest::newRow("no padding") << 0.0 << 10.0;
}

void TestVeskGlassComponents::glassCardInsetsAndPaints()
{
    QFETCH(double, padding);
    QFETCH(double, radius);
    auto *content = new QWidget;
    content->setFixedSize(100, 40);
    VeskGlassCard card(padding, radius, content);
    QCOMPARE(card.padding(), padding);
    QCOMPARE(card.cornerRadius(), radius);
    const int p = int(padding);
    // Padding is added on every side: 18 gives 136 × 76, 0 gives exactly the content's 100 × 40.
    QCOMPARE(card.sizeHint(), QSize(100 + 2 * p, 40 + 2 * p));
    card.resize(card.sizeHint());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // The content sits at the padding offset at its fixed size.
    QCOMPARE(content->geometry(), QRect(p, p, 100, 40));

    const QImage image = renderAlone(card);
    const int midY = card.height() / 2;
    // y = 4 + p/2 stays below the top border: padding 18 gives y 13, in the padding band over the
    // 0.06 fill.
    compareAlpha(image, QPoint(card.width() / 2, 4 + p / 2), 0.06);
    // Left and right edges are border 0.14 over fill 0.06 = 0.1916.
    compareAlpha(image, QPoint(0, midY), over(0.14, 0.06));
    compareAlpha(image, QPoint(card.width() - 1, midY), over(0.14, 0.06));
    compareAlpha(image, QPoint(0, 0), 0);
}

void TestVeskGlassComponents::groundBackgroundGradient_data()
{
    QTest::addColumn<int>("palette");
    // The palette travels as int because the column is declared int and converted back with
    // VeskProductPalette(palette).
    QTest::newRow("deepIndigo") << int(VeskProductPalette::deepIndigo);
    QTest::newRow("deepAmber") << int(VeskProductPalette::deepAmber);
    QTest::newRow("deepCyan") << int(VeskProductPalette::deepCyan);
}

void TestVeskGlassComponents::groundBackgroundGradient()
{
    QFETCH(int, palette);
    const VeskGroundStops stops = groundStops(VeskProductPalette(palette));
    VeskGroundBackground ground{VeskProductPalette(palette)};
    ground.resize(800, 600);
    const QImage image = ground.grab().toImage();

    // Compares RGB only, each channel within the tolerance. The failure message names both
    // colours.
    auto near = [&](QPoint at, const QColor &expected, int tolerance) {
        const QColor actual = image.pixelColor(at);
        QVERIFY2(std::abs(actual.red() - expected.red()) <= tolerance &&
                     std::abs(actual.green() - expected.green()) <= tolerance &&
                     std::abs(actual.blue() - expected.blue()) <= tolerance,
                 qPrintable(QStringLiteral("%1 at (%2, %3), expected %4")
                                .arg(actual.name(), QString::number(at.x()), QString::number(at.y()),
                                     expected.name())));
    };
    // Top-left: the first stop under the full 9 % white highlight.
    QColor lit = stops.topLeft;
    // Each channel moves 9 % of the way to white: red 40 becomes 40 + 215 × 0.09 = 59.35, rounded
    // to 59.
    lit.setRed(qRound(lit.red() + (255 - lit.red()) * 0.09));
    lit.setGreen(qRound(lit.green() + (255 - lit.green()) * 0.09));
    lit.setBlue(qRound(lit.blue() + (255 - lit.blue()) * 0.09));
    near(QPoint(0, 0), lit, 2);
    near(QPoint(12, 9), lit, 2); // still inside the 20-pixel core
    // The middle of the diagonal: the middle stop, the highlight nearly gone.
    near(QPoint(400, 300), stops.middle, 2);
    // Beyond 520 pixels the highlight is clear: the last stop exactly.
    near(QPoint(799, 599), stops.bottomRight, 1);
}

void TestVeskGlassComponents::backdropCopiesWhatItDrew_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRegion>("region");
    // After the two region shots at 380 × 300, the whole surface at this size is shot; rows with
    // another size force a new draw.
    QTest::addColumn<QSize>("resized"); // then the whole surface at this size

    QTest::newRow("whole") << 1.0 << QRegion(0, 0, 380, 300) << QSize(380, 300);
    QTest::newRow("a few rows") << 1.0 << QRegion(10, 120, 200, 22) << QSize(380, 300);
    QTest::newRow("two places") << 1.0 << (QRegion(0, 0, 40, 40) + QRegion(300, 250, 80, 50)) << QSize(380, 300);
    QTest::newRow("past the edge") << 1.0 << QRegion(350, 280, 100, 100) << QSize(380, 300);
    QTest::newRow("grown") << 1.0 << QRegion(0, 0, 380, 300) << QSize(420, 520);
    QTest::newRow("twice as dense") << 2.0 << QRegion(30, 40, 120, 33) << QSize(380, 300);
    QTest::newRow("twice as dense, shrunk") << 2.0 << QRegion(0, 0, 380, 300) << QSize(200, 100);
}

void TestVeskGlassComponents::backdropCopiesWhatItDrew()
{
    QFETCH(qreal, ratio);
    QFETCH(QRegion, region);
    QFETCH(QSize, resized);
    // Rounded, clipped and translucent, as the panels' glass is.
    const auto glass = [](QPainter &painter, const QRectF &bounds) {
        QPainterPath shape;
        shape.addRoundedRect(bounds, 16, 16);
        painter.setClipPath(shape);
        VeskGroundBackground::paintGround(painter, bounds, VeskProductPalette::deepIndigo);
        painter.fillRect(bounds, QColor(20, 20, 30, 90));
    };
    VeskBackdropCache cache;
    // `part` of the surface, through the cache or (no look) copied from the
    // whole surface drawn directly.
    const auto shot = [&](QSize size, const QRegion &part, std::optional<quint64> look) {
        const auto blank = [ratio](QSize size) {
            // The image holds size × ratio device pixels but paints in logical units: at ratio 2,
            // 380 × 300 becomes 760 × 600.
            QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            return image;
        };
        QImage image = blank(size);
        QPainter painter(&image);
        // Both paths share this clip, so only `part` can differ between the cached and the direct
        // image.
        painter.setClipRegion(part);
        if (look) {
            // Returned at once so the cache path never falls through to the direct drawing.
            cache.paint(painter, part, size, ratio, *look, glass);
            return image;
        }
        QImage whole = blank(size);
        QPainter direct(&whole);
        direct.setRenderHint(QPainter::Antialiasing);
        glass(direct, QRectF(QPointF(0, 0), QSizeF(size)));
        direct.end();
        // The reference draws the whole surface, then copies it through the clip.
        painter.drawImage(QPoint(0, 0), whole);
        return image;
    };
    const QSize size(380, 300);
    const QRegion whole(0, 0, size.width(), size.height());
    // The first cached shot must draw the surface once and agree with the direct copy pixel for
    // pixel.
    QCOMPARE(shot(size, region, 1), shot(size, region, std::nullopt));
    // Another part of the same surface is copied, not drawn again.
    QCOMPARE(shot(size, whole - region, 1), shot(size, whole - region, std::nullopt));
    QCOMPARE(cache.drawCount(), 1);
    // A new size draws it anew, as does a new look.
    const QRegion all(0, 0, resized.width(), resized.height());
    QCOMPARE(shot(resized, all, 1), shot(resized, all, std::nullopt));
    // Same size ("whole", "a few rows" and others) keeps one draw; "grown" or "shrunk" makes it
    // two.
    QCOMPARE(cache.drawCount(), resized == size ? 1 : 2);
    shot(resized, all, 2);
    // Look 2 with an unchanged size still counts one more draw.
    QCOMPARE(cache.drawCount(), resized == size ? 2 : 3);
}

void TestVeskGlassComponents::opaqueBackdropIsDrawnStraightWhenWhole_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("one pixel a point") << 1.0;
    QTest::newRow("twice as dense") << 2.0;
}

void TestVeskGlassComponents::opaqueBackdropIsDrawnStraightWhenWhole()
{
    QFETCH(qreal, ratio);
    // The studio's ground: opaque, with a translucent glow over it.
    const auto ground = [](QPainter &painter, const QRectF &bounds) {
        VeskGroundBackground::paintGround(painter, bounds, VeskProductPalette::deepIndigo);
    };
    const QSize size(380, 300);
    // Over whatever the surface held before, as a window's first frame is.
    const auto shot = [&](VeskBackdropCache &cache, const QRegion &part) {
        // RGB32 prefilled with a colour the ground does not use, so any pixel the cache leaves
        // unpainted shows and breaks the comparison.
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(200, 30, 90));
        QPainter painter(&image);
        painter.setClipRegion(part);
        cache.paint(painter, part, size, ratio, 1, ground);
        return image;
    };
    VeskBackdropCache copied;
    VeskBackdropCache opaque(VeskBackdropCache::Coverage::opaque);
    const QRegion whole(0, 0, size.width(), size.height());
    // An opaque cache painting the whole surface must match the copying cache, and do so with a
    // single draw.
    QCOMPARE(shot(opaque, whole), shot(copied, whole));
    QCOMPARE(opaque.drawCount(), 1);
    // A part is copied, from a copy made for it once.
    const QRegion rows(10, 120, 200, 22);
    QCOMPARE(shot(opaque, rows), shot(copied, rows));
    QCOMPARE(shot(opaque, whole - rows), shot(copied, whole - rows));
    // One more draw than before: the copy made for the parts, reused for the second part.
    QCOMPARE(opaque.drawCount(), 2);
}

void TestVeskGlassComponents::toastGeometry()
{
    VeskToastBanner toast(QStringLiteral("Note duplicated."), false);
    const QFontMetricsF metrics(toast.messageFont());
    QCOMPARE(veskFontPixelSize(toast.messageFont()), 12.0);
    QCOMPARE(toast.messageFont().weight(), QFont::Medium);
    const double symbol = 12 * 1.2;
    const QSize hint = toast.sizeHint();
    // Height is max(symbol 14.4, text height) plus 10 above and below, rounded up.
    QCOMPARE(hint.height(), int(std::ceil(std::max(symbol, metrics.height()) + 2 * 10)));
    // Width: 16 margin, symbol, 8 gap, message advance, 16 margin, rounded up once at the end.
    QCOMPARE(hint.width(), int(std::ceil(16 + symbol + 8 + metrics.horizontalAdvance(toast.message()) + 16)));

    // A longer message widens the banner; the banner is the same widget.
    toast.setMessage(QStringLiteral("Offline mode — using built-in FX rates."));
    QVERIFY(toast.sizeHint().width() > hint.width());
    // setMessage resizes the banner to its new hint itself; the test calls no resize.
    QCOMPARE(toast.size(), toast.sizeHint());
}

void TestVeskGlassComponents::toastSymbolColour_data()
{
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QColor>("notShown");
    QTest::newRow("error: warning triangle, not danger")
        << true << "exclamationmark.triangle.fill" << QColor(255, 184, 77) << QColor(255, 100, 124);
    QTest::newRow("news: success check") << false << "checkmark.circle.fill" << QColor(62, 230, 168)
                                         << QColor(255, 184, 77);
}

void TestVeskGlassComponents::toastSymbolColour()
{
    QFETCH(bool, isError);
    QFETCH(QString, symbol);
    QFETCH(QColor, shown);
    QFETCH(QColor, notShown);
    // Constructed with the opposite state, so setIsError must switch symbol and colour.
    VeskToastBanner toast(QStringLiteral("Export failed: disk full"), !isError);
    toast.setIsError(isError);
    QCOMPARE(toast.symbolName(), symbol);
    toast.resize(toast.sizeHint());
    const QImage image = toast.grab().toImage();
    // Symbol side ceil(14.4) = 15, in a box 16 in from the left and centred vertically.
    const int side = int(std::ceil(12 * 1.2));
    const QRect iconBox(16, (toast.height() - side) / 2, side, side);
    QVERIFY(containsColour(image, iconBox, shown));
    QVERIFY(!containsColour(image, iconBox, notShown));
    // The capsule: black at 0.84, a little darker where its shadow lies under
    // it; the very corner is outside the capsule.
    const QRgb top = image.pixel(toast.width() / 2, 2);
    // Black at 0.84 is 214; up to 225 allows for the shadow beneath.
    QVERIFY(qAlpha(top) >= 213 && qAlpha(top) <= 225);
    QVERIFY(qRed(top) <= 40);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestVeskGlassComponents::toastStaysUntilItsOwnerRemovesIt()
{
    QWidget window;
    window.resize(400, 200);
    // Parented to the window, so it shows with the window and is destroyed with it.
    auto *toast = new VeskToastBanner(QStringLiteral("Copied: 42"), false, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(toast->isVisible());
    // Longer than any toast lifetime: it has no timer of its own.
    QTest::qWait(2600);
    QVERIFY(toast->isVisible());
    QCOMPARE(toast->message(), QStringLiteral("Copied: 42"));
    toast->hide();
    QVERIFY(!toast->isVisible());
}

void TestVeskGlassComponents::inputFieldStyle()
{
    QLineEdit field;
    // The function styles the field in place and returns the same pointer.
    QLineEdit *same = veskGlassInputField(&field, 8, 10, 6);
    QCOMPARE(same, &field);
    QVERIFY(!field.hasFrame());
    QCOMPARE(veskFontPixelSize(field.font()), 12.5);
    QCOMPARE(field.font().weight(), QFont::Normal);
    QCOMPARE(field.palette().color(QPalette::Active, QPalette::Text), VeskGlassTokens::textPrimary());
    // QMargins takes left, top, right, bottom: the second argument is used horizontally, the third
    // vertically.
    QCOMPARE(field.textMargins(), QMargins(10, 6, 10, 6));
    field.resize(160, 30);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QImage image = renderAlone(field);
    compareAlpha(image, QPoint(120, 15), 0.10);
    // The left edge composites border 0.14 over fill 0.10 = 0.226.
    compareAlpha(image, QPoint(0, 15), over(0.14, 0.10));
    compareAlpha(image, QPoint(0, 0), 0);

    // Focus does not change the look; styling again does not stack layers.
    field.setFocus();
    // Styling again after focus must leave the fill at one layer. Two stacked 0.10 fills would
    // read 0.19.
    veskGlassInputField(&field, 8, 10, 6);
    image = renderAlone(field);
    compareAlpha(image, QPoint(120, 15), 0.10);
}

QTEST_MAIN(TestVeskGlassComponents)
#include "tst_veskglasscomponents.moc"

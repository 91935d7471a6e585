/*
 * Paints the toast by hand: a capsule fill, the status symbol, and the message elided to the room
 * left over. The only child widget is the action button, shown at the trailing edge while it has a
 * title. The banner's size comes from sizeHint, which adds up padding, symbol, text advance and
 * the button's width, so every change of text or button calls updateGeometry and adjustSize.
 * Fading goes through the FadingShadow effect, which scales banner and shadow together. A reader
 * gets a Notification role, an Alert on show, and an announcement when the message changes while
 * the banner is up.
 */
#include "VeskKit/Design/VeskToastBanner.h"

#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskContinuousShape.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskSymbol.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The shadow and the fade in one effect: Qt paints no graphics effect inside
// the source of another, so a fading parent would blank the banner out.
class VeskToastBanner::FadingShadow : public QGraphicsDropShadowEffect {
public:
    using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;

    // The factor draw multiplies in; setOpacity keeps it within 0 to 1.
    qreal opacity = 1;

protected:
    void draw(QPainter *painter) override
    {
        // At zero nothing is drawn at all, neither banner nor shadow.
        if (opacity <= 0)
            return;
        // Multiplying keeps any opacity the painter already had, and save/restore keeps the scaled
        // value from reaching what the painter draws after the effect.
        painter->save();
        painter->setOpacity(painter->opacity() * opacity);
        QGraphicsDropShadowEffect::draw(painter);
        painter->restore();
    }
};

VeskToastBanner::VeskToastBanner(const QString &message, bool isError, QWidget *parent)
    : QWidget(parent), m_message(message), m_isError(isError)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    m_shadow = new FadingShadow(this);
    m_shadow->setBlurRadius(shadowBlurRadius);
    m_shadow->setOffset(0, shadowOffsetY);
    m_shadow->setColor(veskColorFromHex(0x000000, shadowOpacity));
    setGraphicsEffect(m_shadow);
    // The accessible name follows the message; setMessage sets it again on each change.
    VeskAccessibleControl::setRole(this, QAccessible::Notification);
    setAccessibleName(message);
    // The button starts with no text and hidden; only setActionTitle shows it.
    m_action = new VeskButton(VeskGlassButtonStyle{false}, QString(), QString(), this);
    m_action->setObjectName(QStringLiteral("toastAction"));
    m_action->setLabelFont(veskTextStyleFont(VeskTextStyle::callout, QFont::DemiBold));
    m_action->setFocusPolicy(Qt::NoFocus);
    m_action->hide();
    connect(m_action, &QAbstractButton::clicked, this, &VeskToastBanner::actionTriggered);
}

QString VeskToastBanner::actionTitle() const
{
    return m_action->text();
}

void VeskToastBanner::setActionTitle(const QString &title)
{
    // Returns early only when the text is the same and the button's visibility already matches it,
    // so a first empty title on the hidden button does nothing.
    if (title == m_action->text() && m_action->isVisibleTo(this) == !title.isEmpty())
        return;
    m_action->setText(title);
    m_action->setVisible(!title.isEmpty());
    // updateGeometry tells a parent layout the hint changed; adjustSize resizes the banner itself
    // when no layout manages it.
    updateGeometry();
    adjustSize();
    update();
}

qreal VeskToastBanner::actionWidth() const
{
    // For a button whose hint is 60 wide this gives 8 * 2 + 60 = 76; a hidden button gives 0.
    return m_action->isVisibleTo(this) ? itemSpacing * 2 + m_action->sizeHint().width() : 0;
}

void VeskToastBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize button = m_action->sizeHint();
    // The button's right edge sits half the horizontal padding (8) in from the banner's edge,
    // centred vertically, inside the room actionWidth reserves for it.
    m_action->setGeometry(int(width() - horizontalPadding / 2 - button.width()), (height() - button.height()) / 2,
                          button.width(), button.height());
}

qreal VeskToastBanner::opacity() const
{
    return m_shadow->opacity;
}

void VeskToastBanner::setOpacity(qreal opacity)
{
    // Out-of-range values are clamped, so 1.5 is stored as 1; an unchanged value skips the
    // repaint.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_shadow->opacity)
        return;
    m_shadow->opacity = opacity;
    m_shadow->update();
}

void VeskToastBanner::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    setAccessibleName(message);
    updateGeometry();
    adjustSize();
    update();
    // A newer message in a banner already up is news of its own.
    if (isVisible())
        VeskAccessibleControl::announce(this);
}

void VeskToastBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt tells the bridge it shows right after this.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void VeskToastBanner::setIsError(bool isError)
{
    if (isError == m_isError)
        return;
    m_isError = isError;
    update();
}

QString VeskToastBanner::symbolName() const
{
    return m_isError ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle.fill");
}

QColor VeskToastBanner::symbolColor() const
{
    return m_isError ? VeskGlassTokens::warning() : VeskGlassTokens::success();
}

QFont VeskToastBanner::messageFont() const
{
    return veskTextStyleFont(VeskTextStyle::callout, QFont::Medium);
}

qreal VeskToastBanner::symbolSide() const
{
    // The symbol box follows the callout pixel size, so symbol and message scale together.
    return VeskSymbol::boxSide(veskTextStylePixelSize(VeskTextStyle::callout));
}

QSize VeskToastBanner::sizeHint() const
{
    const QFontMetricsF metrics(messageFont());
    // With a text advance of 100, a symbol side s and no button, the width is s + 8 + 100 + 0 +
    // 32, and the height is the larger of s and the line height plus 20, both rounded up.
    const qreal width = symbolSide() + itemSpacing + metrics.horizontalAdvance(m_message) + actionWidth();
    const qreal height = std::max(symbolSide(), metrics.height());
    return {int(std::ceil(width + 2 * horizontalPadding)), int(std::ceil(height + 2 * verticalPadding))};
}

QSize VeskToastBanner::minimumSizeHint() const
{
    // Minimum and preferred are the same, so a layout is not asked to shrink the capsule below the
    // size that fits the whole message.
    return sizeHint();
}

void VeskToastBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds(rect());
    // A radius of half the height gives the capsule its round ends.
    veskPaintGlassShape(painter, bounds, bounds.height() / 2, veskColorFromHex(0x000000, fillOpacity),
                        VeskGlassTokens::borderSubtle());

    const QRectF content = bounds.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const qreal side = symbolSide();
    VeskSymbol::paint(painter, QRectF(content.left(), content.center().y() - side / 2, side, side), symbolName(),
                      symbolColor(), QFont::Medium);

    // The text runs from after the symbol and its spacing up to the button's reserved width; the
    // width is clamped at 0 so a squeezed banner gets an empty area rather than a negative one.
    const QRectF textArea(content.left() + side + itemSpacing, content.top(),
                          std::max(0.0, content.right() - actionWidth() - (content.left() + side + itemSpacing)),
                          content.height());
    const QFont font = messageFont();
    painter.setFont(font);
    painter.setPen(Qt::white);
    // A banner narrower than its hint shows the message cut with an ellipsis.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(m_message, Qt::ElideRight, textArea.width()));
}

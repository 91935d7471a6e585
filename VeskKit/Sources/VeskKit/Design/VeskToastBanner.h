#pragma once

#include <QWidget>

class VeskButton;

// A short message in a dark capsule with a status symbol: a green check for
// news, an amber triangle for an error; after it, a button for what the news
// offers to do, when it offers something. It has no timer and no close
// control: its owner shows it, changes its text and removes it.
class VeskToastBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal itemSpacing = 8;
    static constexpr qreal horizontalPadding = 16;
    static constexpr qreal verticalPadding = 10;
    static constexpr qreal fillOpacity = 0.84;
    static constexpr qreal shadowOpacity = 0.35;
    static constexpr qreal shadowBlurRadius = 12;
    static constexpr qreal shadowOffsetY = 4;

    VeskToastBanner(const QString &message, bool isError, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);
    bool isError() const { return m_isError; }
    void setIsError(bool isError);
    // The button's title; none is shown while it is empty. The button is
    // for the pointer: the keyboard has the same in the place the news is
    // about (Undo's keys, say), and the banner never takes it.
    QString actionTitle() const;
    void setActionTitle(const QString &title);
    // The whole banner, shadow included, at this opacity (0 to 1); for its
    // owner's fade in and out.
    qreal opacity() const;
    void setOpacity(qreal opacity);

    QString symbolName() const;
    QColor symbolColor() const;
    QFont messageFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void actionTriggered();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class FadingShadow;

    qreal symbolSide() const;
    // The width the button takes with the space before it; 0 without one.
    qreal actionWidth() const;

    FadingShadow *m_shadow;
    VeskButton *m_action;

    QString m_message;
    bool m_isError;
};

#pragma once

#include "VeskKit/Design/VeskAccessibleControl.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// Rows a screen reader takes one at a time, as the items of a list (a
// release history, the lines of a log): the list is one Tab stop, landing on
// the row read last (the first at first); Up, Down, Home, End, Page Up and
// Page Down move the keyboard among the rows. Each row is one object named
// with the words its owner gives it; the labels inside it are no objects of
// their own. The rows stand in the list's layout, beside anything else the
// owner puts there (an empty state, which leaves the list no stop); a row
// deleted is forgotten. A label the owner puts in the list is read after the
// rows as text.
class VeskReadingList : public QWidget, public VeskAccessibleParts {
    Q_OBJECT
public:
    explicit VeskReadingList(qreal rowCornerRadius, QWidget *parent = nullptr);

    QVBoxLayout *rowLayout() const { return m_layout; }
    // Adds a row at the end of the layout, read as `spoken`.
    void addRow(QWidget *row, const QString &spoken);
    QList<QWidget *> rows() const;
    // A stop while it has rows, none while it is empty.
    void refreshStop();

    int accessiblePartCount() const override;
    VeskAccessiblePart accessiblePart(int index) const override;
    void pressAccessiblePart(int index) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row {
        QPointer<QWidget> widget;
        QString spoken;
    };
    QList<Row> shownRows() const;
    QList<QLabel *> texts() const;
    void moveTo(qsizetype index);

    QVBoxLayout *m_layout = nullptr;
    qreal m_radius = 0;
    mutable QList<Row> m_rows;
    qsizetype m_current = 0;
};

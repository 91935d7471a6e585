/*
 * Builds a frameless, window-modal sheet that deletes itself once closed, with a margin-free
 * vertical layout for its content. Each mouse press, move and release goes to the drag gesture
 * first, and reaches QDialog only when the gesture does not take it.
 */
#include "VeskKit/Design/VeskSheetDialog.h"

#include <QMouseEvent>
#include <QVBoxLayout>

VeskSheetDialog::VeskSheetDialog(QWidget *parent, const QString &title)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void VeskSheetDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_gesture.press(this, event))
        QDialog::mousePressEvent(event);
}

void VeskSheetDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_gesture.move(this, event))
        QDialog::mouseMoveEvent(event);
}

void VeskSheetDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_gesture.release(event))
        QDialog::mouseReleaseEvent(event);
}

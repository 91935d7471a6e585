#pragma once

#include "VeskKit/Design/VeskWindowDragGesture.h"

#include <QDialog>

// A sheet over a window: window-modal, its content drawing its own header
// with a title and a close button. So it asks the window manager for no
// title bar (which would stand over the header as a second one) and is
// moved by any part of it that takes no click itself.
class VeskSheetDialog : public QDialog {
    Q_OBJECT
public:
    // Deleted once closed; its content goes into layout(), without margins.
    VeskSheetDialog(QWidget *parent, const QString &title);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    VeskWindowDragGesture m_gesture;
};

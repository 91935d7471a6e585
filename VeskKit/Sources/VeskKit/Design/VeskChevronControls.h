#pragma once

#include <QComboBox>
#include <QSpinBox>

// A pop-up menu and a stepper that draw their arrows as our own chevron
// glyphs. Once a style sheet gives these controls a border of their own, the
// platform style stops drawing their arrows, which left the controls with no
// sign that they open or step; these paint the chevrons themselves, in the
// text's secondary colour (muted when disabled). The pop-up menu's list of
// choices takes the glass look of the kit's menus.
class VeskComboBox : public QComboBox {
    // Its own class name, by which its accessible interface is found.
    Q_OBJECT
public:
    explicit VeskComboBox(QWidget *parent = nullptr);

    // Opens the list of choices and tells a screen reader the one it opens
    // on: the list takes the keyboard with that choice already current, of
    // which the platform then says nothing but how many there are.
    void showPopup() override;

    // A choice whose effect the user must see before it is made (the
    // interface language): the keys that would choose another item on the
    // closed box (the arrows, the page keys, Home, End, a letter) open the
    // list instead, where the user sees the choices and Return chooses.
    bool choosesInListOnly() const { return m_choosesInListOnly; }
    void setChoosesInListOnly(bool only) { m_choosesInListOnly = only; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Every choice a key makes on the closed box is told, with what it
    // chooses: "Default Currency: USD".
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_choosesInListOnly = false;
};

class VeskStepper : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

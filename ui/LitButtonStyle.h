#pragma once

#include <QColor>
#include <QProxyStyle>

class QWidget;

namespace ui {

// Draws push buttons with the lit face of the program's own buttons (ui/LitFace.h) and a
// sans-serif caption: the dialogs' buttons then look like the screens'. The pointer over a
// button or the keyboard's focus on it gives the hover look, a press the pressed one; every
// other control is drawn by the application's style.
class LitButtonStyle final : public QProxyStyle {
public:
    explicit LitButtonStyle(const QColor& base);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    QColor mBase;
};

// Gives every push button of a window, made so far, the lit look in the base colour. The
// style belongs to the window.
void DrawButtonsLit(QWidget& window, const QColor& base);

} // namespace ui

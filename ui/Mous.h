#pragma once

class QWidget;

// Window and pointer routines of the borderless screens.
namespace Mous {

// Lets the window follow the pointer until the button is released, as if its caption had
// been grabbed; gives up any mouse grab first. False where the window system refuses (there
// is none off screen).
bool DragWindow(QWidget& window);

// Keeps the window above all ordinary windows, or returns it to the ordinary order; in both
// cases its top-left corner goes to the screen origin and its size stays. A shown window stays
// shown. (A Wayland compositor may place the window itself.)
void SetTopMost(QWidget& window, bool onTop);

// The pointer's position in screen pixels.
int CursorX();
int CursorY();

} // namespace Mous

#pragma once

#include "ui/SurfButton.h"

#include <QObject>
#include <QString>

class c_Surface;

namespace host {
class Form;
class PictureArea;
} // namespace host

namespace ui {

// What every screen repeats: its background, the close button in the window's top right
// corner and the minimise button beside it. Minimising is the frame's own; what close means is
// the screen's, which connects CloseClicked to its bX_Clicked. The close button and the window
// manager's close request (Alt+F4) both raise it.
class ScreenFrame : public QObject {
    Q_OBJECT

public:
    explicit ScreenFrame(QObject* parent = nullptr);

    // Makes the areas the window's close and minimise buttons and puts them in place; the
    // window has its size already. A screen without a minimise button passes no area for it.
    void Create(host::Form& window, host::PictureArea& closeArea,
                host::PictureArea* minimiseArea = nullptr);

    // Copies the shared background picture onto the window's image, from its top-left corner
    // and as large as the window.
    static void CopyBackground(host::Form& window, const c_Surface& background);
    void CopyBackground(const c_Surface& background) { CopyBackground(*mWindow, background); }
    // Makes the picture file ("Images\Back.bmp") the window's own background.
    void LoadBackground(const QString& fileName);

    // Repaints the buttons in the looks they show; call it once the background is in place.
    void Refresh();

signals:
    void CloseClicked();

private:
    void bMin_Clicked();

    host::Form* mWindow = nullptr;
    c_SurfButton bX;
    c_SurfButton bMin;
    bool mHasMinimise = false;
};

} // namespace ui

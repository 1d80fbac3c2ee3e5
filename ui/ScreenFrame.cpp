#include "ui/ScreenFrame.h"

#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/Surface.h"

namespace ui {

namespace {

// The minimise button sits this far left of the close button, and this far down.
constexpr int kMinimiseGap = 6;
constexpr int kMinimiseTop = 10;

} // namespace

ScreenFrame::ScreenFrame(QObject* parent) : QObject(parent) {}

void ScreenFrame::Create(host::Form& window, host::PictureArea& closeArea,
                         host::PictureArea* minimiseArea) {
    mWindow = &window;
    mHasMinimise = minimiseArea != nullptr;
    bX.Create(closeArea, QStringLiteral("Images\\X.bmp"), QString());
    closeArea.SetButtonName(QStringLiteral("Close"));
    closeArea.move(window.width() - closeArea.width(), 0);
    connect(&bX, &c_SurfButton::Clicked, this, &ScreenFrame::CloseClicked);
    connect(&window, &host::Form::CloseRequested, this, &ScreenFrame::CloseClicked);
    if (minimiseArea) {
        bMin.Create(*minimiseArea, QStringLiteral("Images\\bMin.bmp"), QString());
        minimiseArea->SetButtonName(QStringLiteral("Minimise"));
        minimiseArea->move(closeArea.x() - minimiseArea->width() - kMinimiseGap, kMinimiseTop);
        connect(&bMin, &c_SurfButton::Clicked, this, &ScreenFrame::bMin_Clicked);
    }
}

void ScreenFrame::CopyBackground(host::Form& window, const c_Surface& background) {
    ApiDraw::BitBlt(window.HDC(), 0, 0, window.width(), window.height(), background.HDC(0), 0, 0,
                    ApiDraw::SRCCOPY);
}

void ScreenFrame::LoadBackground(const QString& fileName) {
    mWindow->SetPicture(c_Surface::LoadBitmap(fileName));
}

void ScreenFrame::Refresh() {
    bX.Refresh(c_SurfButton::Repaint);
    if (mHasMinimise) {
        bMin.Refresh(c_SurfButton::Repaint);
    }
}

void ScreenFrame::bMin_Clicked() {
    mWindow->showMinimized();
}

} // namespace ui

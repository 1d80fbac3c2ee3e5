#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class QGraphicsProxyWidget;
class QWidget;

namespace host {

class Form;

// The largest rectangle of the picture's proportions that fits the screen, centred; the
// rest of the screen stays black.
QRectF FittedPicture(const QSizeF& screen, const QSizeF& picture);

// Full screen: one black window over the whole screen in which every program window is shown
// scaled to fit, the main screens' 800 x 600 filling the most it can. The windows keep
// working in their own pixels; Qt's graphics view scales what they paint and maps the pointer
// and keys back to them, so clicks and drags land where they would unscaled.
class Stage : public QGraphicsView {
    Q_OBJECT

public:
    Stage();
    ~Stage() override;

    // Shows a window on the stage instead of on the desktop.
    void Take(Form& form);
    // The window shown last stands in front, as on the desktop.
    void BringToFront(Form& form);
    // Gives every window back to the desktop, each shown again if it was.
    void ReleaseAll();
    // The picture's rectangle on the stage, in the stage's pixels.
    QRectF PictureRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    double mTopZ = 0;
    QPointer<Form> mFront;
    QList<QPointer<QGraphicsProxyWidget>> mProxies;
};

// On or off for every window, those shown and those still to come; F11 toggles it.
void SetFullScreen(bool on);
bool IsFullScreen();
void ToggleFullScreen();
// The stage while full screen is on, else nullptr.
Stage* CurrentStage();

// F11 anywhere in the program toggles full screen; the start-up installs it once.
void InstallFullScreenKey();

} // namespace host

#include "host/FullScreen.h"

#include "host/Canvas.h"
#include "host/Form.h"
#include "host/ProgramFolder.h"
#include "host/ScreenPlace.h"
#include "host/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace host {

namespace {

// The main screens' size: the scene is theirs, so they fill the stage.
constexpr double kPictureWidth = 800;
constexpr double kPictureHeight = 600;

std::unique_ptr<Stage>& TheStage() {
    static std::unique_ptr<Stage> stage;
    return stage;
}

// A window of its own shown while full screen is on (a dialog, a message box, the loading
// notice) belongs to the stage, so that the window manager keeps it in front of it. Set as
// the window is shown, before it is mapped.
void KeepAboveStage(QWidget* widget) {
    Stage* stage = CurrentStage();
    if (!stage || widget == stage || !widget->isWindow() || widget->graphicsProxyWidget()) {
        return;
    }
    QWindow* own = widget->windowHandle();
    QWindow* stageWindow = stage->windowHandle();
    if (own && stageWindow && own != stageWindow && !own->transientParent()) {
        own->setTransientParent(stageWindow);
    }
}

// Watches the keys of the whole program for F11, and the windows shown on top of the stage.
class FullScreenKey : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            KeepAboveStage(static_cast<QWidget*>(watched));
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F11) {
            return false;
        }
        // Taken where it first arrives, so that it toggles once and no screen sees it. The
        // next start keeps what was chosen.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            ToggleFullScreen();
            SaveSetting(QStringLiteral("Quizotune"), QStringLiteral("Display"),
                        QStringLiteral("FullScreen"),
                        IsFullScreen() ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return true;
    }
};

// A window on the stage: Tab stays a key of the window, which moves its own focus, instead
// of moving the scene's focus to another window.
class StageProxy : public QGraphicsProxyWidget {
public:
    using QGraphicsProxyWidget::QGraphicsProxyWidget;

protected:
    bool focusNextPrevChild(bool) override { return false; }
};

} // namespace

QRectF FittedPicture(const QSizeF& screen, const QSizeF& picture) {
    if (picture.isEmpty() || screen.isEmpty()) {
        return {};
    }
    const double scale =
        std::min(screen.width() / picture.width(), screen.height() / picture.height());
    const QSizeF size = picture * scale;
    return {QPointF((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2),
            size};
}

Stage::Stage() {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(ProgramIcon());
    setWindowFlag(Qt::FramelessWindowHint);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No antialiasing: each window part is clipped to its own scaled rectangle, and softened
    // edges would show as seams between the parts.
    setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    auto* scene = new QGraphicsScene(this);
    scene->setSceneRect(0, 0, kPictureWidth, kPictureHeight);
    scene->setBackgroundBrush(Qt::black);
    setScene(scene);
    setAlignment(Qt::AlignCenter);
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

bool Stage::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == this || watched == viewport()) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The graphics view spends Tab on moving between windows; the window in front gets it
        // as it would on the desktop, and moves its own focus or hears the key.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && mFront && mFront->isVisible()) {
            QWidget* target = mFront->focusWidget() ? mFront->focusWidget() : mFront.data();
            QCoreApplication::sendEvent(target, event);
            return true;
        }
    }
    return QGraphicsView::eventFilter(watched, event);
}

void Stage::Take(Form& form) {
    if (form.graphicsProxyWidget() || form.parentWidget()) {
        return;
    }
    const bool wasShown = form.isVisible();
    if (wasShown) {
        form.hide();
    }
    auto* proxy = new StageProxy(nullptr, Qt::Window | Qt::FramelessWindowHint);
    proxy->setWidget(&form);
    // A window smaller than the main screens (the preview player) sits in the middle.
    proxy->setPos((kPictureWidth - form.width()) / 2, (kPictureHeight - form.height()) / 2);
    scene()->addItem(proxy);
    mProxies.append(proxy);
    BringToFront(form);
    if (wasShown) {
        form.show();
    }
}

Stage::~Stage() {
    // The scene would delete the windows still on it with their proxies; they are not ours.
    for (const QPointer<QGraphicsProxyWidget>& proxy : std::as_const(mProxies)) {
        if (proxy) {
            proxy->setWidget(nullptr);
        }
    }
}

void Stage::ReleaseAll() {
    const QList<QPointer<QGraphicsProxyWidget>> proxies = std::exchange(mProxies, {});
    for (QGraphicsProxyWidget* proxy : proxies) {
        if (!proxy) {
            continue;
        }
        QPointer<QWidget> widget = proxy->widget();
        const bool wasShown = widget && widget->isVisible();
        if (widget) {
            widget->hide();
        }
        proxy->setWidget(nullptr);
        delete proxy;
        if (widget) {
            widget->move(CentredOnScreen(widget->size()));
            if (wasShown) {
                widget->show();
            }
        }
    }
}

void Stage::BringToFront(Form& form) {
    if (QGraphicsProxyWidget* proxy = form.graphicsProxyWidget()) {
        proxy->setZValue(++mTopZ);
        mFront = &form;
        // The window in front hears the keys, as the active window does on the desktop.
        proxy->setFocusPolicy(Qt::StrongFocus);
        proxy->setFocus(Qt::ActiveWindowFocusReason);
    }
}

QRectF Stage::PictureRect() const {
    return {QPointF(mapFromScene(sceneRect().topLeft())), sceneRect().size() * transform().m11()};
}

bool Stage::focusNextPrevChild(bool) {
    return false;
}

void Stage::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    Fit();
}

void Stage::Fit() {
    const QRectF fitted = FittedPicture(viewport()->size(), sceneRect().size());
    if (fitted.isEmpty()) {
        return;
    }
    const double scale = fitted.width() / sceneRect().width();
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(sceneRect().center());
    // The windows' images are kept at the size they are seen at, so text stays sharp.
    SetPaintScale(scale * devicePixelRatioF());
}

void Stage::closeEvent(QCloseEvent* event) {
    // Alt+F4 on the stage closes the screen in front, as it would the window itself.
    event->ignore();
    QGraphicsProxyWidget* front = nullptr;
    for (QGraphicsProxyWidget* proxy : std::as_const(mProxies)) {
        if (proxy && proxy->isVisible() && proxy->widget() &&
            (!front || proxy->zValue() > front->zValue())) {
            front = proxy;
        }
    }
    if (front) {
        front->widget()->close();
    }
}

void SetFullScreen(bool on) {
    std::unique_ptr<Stage>& stage = TheStage();
    if (on == bool(stage)) {
        return;
    }
    if (!on) {
        // Off first, so that the windows shown again go to the desktop.
        Stage* leaving = stage.release();
        const QScreen* screen = leaving->screen();
        SetPaintScale(screen ? screen->devicePixelRatio() : 1.0);
        leaving->ReleaseAll();
        leaving->hide();
        // F11 arrives at the stage itself: it goes once the key has been delivered.
        leaving->deleteLater();
        return;
    }
    QList<Form*> shown;
    QScreen* screen = QGuiApplication::primaryScreen();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<Form*>(window);
        if (form && form->isVisible()) {
            shown.append(form);
            screen = form->screen();
        }
    }
    stage = std::make_unique<Stage>();
    // The screen the program is on; the geometry as well as the state, since without a window
    // manager nothing would act on the state.
    if (screen) {
        stage->setGeometry(screen->geometry());
    }
    stage->showFullScreen();
    for (Form* form : std::as_const(shown)) {
        stage->Take(*form);
    }
}

bool IsFullScreen() {
    return bool(TheStage());
}

void ToggleFullScreen() {
    SetFullScreen(!IsFullScreen());
}

Stage* CurrentStage() {
    return TheStage().get();
}

void InstallFullScreenKey() {
    static FullScreenKey* key = [] {
        auto* filter = new FullScreenKey;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(key);
}

} // namespace host

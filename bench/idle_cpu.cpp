// Idle CPU: how much processor time a screen costs while it waits for the player. Shows a
// window with a button, sits in the screens' waiting loop for about three seconds and prints
// the CPU time used as a percentage of one core. Goal: under 1 %.
#include "bench/BenchClock.h"
#include "bench/BenchGoal.h"
#include "host/EventPump.h"
#include "host/Form.h"
#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/PicButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int milliseconds = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;

    host::Form window;
    window.SetClientSize(800, 600);
    ApiDraw::BeginDraw(window.HDC(), ApiDraw::PenSolid, ui::kWhite, 1, ui::kBlack, ApiDraw::Opaque);
    ApiDraw::FillDiagonalGradient(0, 0, 800, 600, ui::RGB(20, 30, 90), ui::RGB(90, 10, 60));
    ApiDraw::EndDraw();
    auto* area = new host::PictureArea(&window);
    area->setGeometry(300, 275, 200, 50);
    c_PicButton button;
    button.Create(*area, QStringLiteral("Normal Play"));
    window.show();
    // Let the first paints and the window system's start-up pass before measuring.
    host::WaitMilliseconds(200);

    bool done = false;
    QTimer::singleShot(milliseconds, [&done] { done = true; });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = bench::processCpuSeconds();
    host::WaitUntil([&done] { return done; });
    const double cpu = bench::processCpuSeconds() - cpuBefore;
    const double elapsed = wall.nsecsElapsed() / 1e9;

    std::printf("idle screen: %.1f ms CPU in %.2f s waiting\n", cpu * 1000, elapsed);
    bench::Goals goals;
    goals.atMost("a screen waiting for the player", 100.0 * cpu / elapsed, 1, "% of one core");
    return goals.exitCode();
}

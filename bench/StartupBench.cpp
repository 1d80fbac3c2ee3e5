// From the start of the process to the main menu drawn on screen, through the program's own
// start-up (instance lock, AppPath, the background, the menu built and shown). Run it where the
// program runs (under X: QT_QPA_PLATFORM=xcb), a few times, for a warm and a cold figure:
//   build/bench/bench_startup
#include "app/Menu.h"
#include "app/MenuWindow.h"
#include "app/Startup.h"
#include "app/host/ProgramFolder.h"
#include "app/host/QtInteraction.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

// Milliseconds since boot on the clock the kernel counts process start times on.
double bootMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// When this process started, in milliseconds since boot (the kernel keeps it in clock ticks).
double processStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // Field 22, counted after the command name, which ends at the last ")".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

QByteArray statusLine(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.simplified();
        }
    }
    return {};
}

// Reports the menu's first paint once it is done and closes the menu, which ends the program.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::chrono::steady_clock::time_point mainStarted)
        : m_mainStarted(mainStarted) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<f_Menu*>(watched);
        if (menu && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, menu, [this, menu] { report(*menu); });
        }
        return false;
    }

private:
    void report(f_Menu& menu) {
        const std::chrono::duration<double, std::milli> sinceMain =
            std::chrono::steady_clock::now() - m_mainStarted;
        const double sinceStart = bootMs() - processStartMs();
        std::printf("start to menu drawn\t%.0f ms\t(process start from /proc, 10 ms steps)\n",
                    sinceStart);
        std::printf("main() to menu drawn\t%.1f ms\n", sinceMain.count());
        std::printf("memory at the menu\t%s\n", statusLine("VmRSS").constData());
        emit menu.closeRequested();
    }

    std::chrono::steady_clock::time_point m_mainStarted;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    const auto mainStarted = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // AppPath goes to a test settings file
    host::SetProgramFolder(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    host::setInteraction(std::make_unique<host::QtInteraction>());
    QApplication::setWindowIcon(host::ProgramIcon());
    FirstPaint watch(mainStarted);
    application.installEventFilter(&watch);
    app::Launchers launchers;
    launchers.menu = app::ChooseFromMenu<c_Menu>;
    app::Start(std::move(launchers));
}

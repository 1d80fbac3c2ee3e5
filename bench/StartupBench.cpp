// From the start of the process to the main menu drawn on screen, through the program's own
// start-up (instance lock, AppPath, the background, the menu built and shown). Run it where the
// program runs (under X: QT_QPA_PLATFORM=xcb):
//   build/bench/bench_startup [RUNS]
// It starts itself RUNS times (11; one more first, not counted), one after the other, each as
// a new process, and times each from just before the fork to the end of the menu's first paint.
// Goal: at most 150 ms (median).
#include "app/Menu.h"
#include "app/MenuWindow.h"
#include "app/Startup.h"
#include "bench/BenchClock.h"
#include "bench/BenchGoal.h"
#include "host/ProgramFolder.h"
#include "host/QtInteraction.h"
#include "host/UserData.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kLaunchedAt = "QUIZOTUNE_BENCH_LAUNCHED_NS";

// Nanoseconds on the clock every process of the machine shares.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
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
        const long long launched = qgetenv(kLaunchedAt).toLongLong();
        std::printf("menu %.3f %.3f %s\n", (monotonicNs() - launched) / 1e6, sinceMain.count(),
                    statusLine("VmRSS").mid(6).constData());
        std::fflush(stdout);
        emit menu.CloseRequested();
    }

    std::chrono::steady_clock::time_point m_mainStarted;
    bool m_seen = false;
};

// The program's start-up in this process, up to the menu drawn; never returns.
[[noreturn]] void startUp(int argc, char** argv) {
    const auto mainStarted = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // AppPath goes to a test settings file
    host::SetProgramFolder(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    // One user's folder for every run, as a user's own is after the first start.
    host::SetUserDataFolder(QDir::tempPath() + QStringLiteral("/quizotune-bench-user"));
    host::SetInteraction(std::make_unique<host::QtInteraction>());
    QApplication::setWindowIcon(host::ProgramIcon());
    FirstPaint watch(mainStarted);
    application.installEventFilter(&watch);
    app::Launchers launchers;
    launchers.menu = app::ChooseFromMenu<c_Menu>;
    app::Start(std::move(launchers));
}

struct Run {
    double sinceStart = -1; // ms from just before the fork to the menu drawn
    double sinceMain = -1;
    std::string memory;
};

// One start-up in a new process of this program; what it printed about its menu.
Run launch(const char* self) {
    Run run;
    int out[2];
    if (::pipe(out) != 0) {
        return run;
    }
    const long long launched = monotonicNs();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv(kLaunchedAt, std::to_string(launched).c_str(), 1);
        ::execl(self, self, "--start-up", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char block[512];
    for (ssize_t got; (got = ::read(out[0], block, sizeof block)) > 0;) {
        text.append(block, std::size_t(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::size_t at = text.find("menu ");
    if (child > 0 && at != std::string::npos) {
        char memory[64] = {};
        if (std::sscanf(text.c_str() + at, "menu %lf %lf %63[^\n]", &run.sinceStart, &run.sinceMain,
                        memory) >= 2) {
            run.memory = memory;
        }
    }
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--start-up") {
        startUp(1, argv);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::vector<double> sinceStart;
    std::vector<double> sinceMain;
    std::string memory;
    bool allDrawn = true;
    for (int i = -1; i < runs; ++i) { // the first warms the caches
        const Run run = launch("/proc/self/exe");
        allDrawn = allDrawn && run.sinceStart >= 0;
        if (i >= 0 && run.sinceStart >= 0) {
            sinceStart.push_back(run.sinceStart);
            sinceMain.push_back(run.sinceMain);
            memory = run.memory;
        }
    }
    std::printf("start to menu drawn\t%.1f / %.1f ms\t(median / best of %d runs)\n",
                bench::median(sinceStart), bench::best(sinceStart), int(sinceStart.size()));
    std::printf("main() to menu drawn\t%.1f / %.1f ms\n", bench::median(sinceMain),
                bench::best(sinceMain));
    std::printf("memory at the menu\t%s\n", memory.c_str());
    bench::Goals goals;
    goals.holds("every start-up drew its menu", allDrawn && !sinceStart.empty());
    goals.atMost("start to menu drawn", sinceStart.empty() ? 1e9 : bench::median(sinceStart), 150,
                 "ms");
    return goals.exitCode();
}

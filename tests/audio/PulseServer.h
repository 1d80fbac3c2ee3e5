#pragma once

#include "tests/audio/SoundServerEnvironment.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

// A PulseAudio daemon of the test's own, playing into a null sink (which consumes audio at the
// real rate, as a sound card does), listening on the environment's socket with every file it
// makes inside the environment's folder. It also runs as root, as CI does.
class PulseServer {
public:
    explicit PulseServer(const SoundServerEnvironment& environment) : m_environment(environment) {}
    ~PulseServer() {
        if (m_waker.joinable()) {
            m_waker.join();
        }
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(1000);
            }
        }
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    static QString program() {
        return QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    }

    // Starts the daemon and waits until its socket takes connections. False with the reason in
    // error() when it did not come up.
    bool start() {
        const QString folder = m_environment.folder();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PULSE_SERVER"));
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder + "/pulse-runtime");
        environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder + "/pulse-state");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test crash, its server goes with it rather than run on for ever.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(program(),
                        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                         QStringLiteral("-L"),
                         QStringLiteral("module-null-sink sink_name=quizotune_test"),
                         QStringLiteral("-L"),
                         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
                             m_environment.socketPath()});
        if (!m_process.waitForStarted(5000)) {
            m_error = "pulseaudio did not start: " + m_process.errorString().toUtf8();
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (m_process.state() == QProcess::NotRunning) {
                m_error = "pulseaudio exited: " + m_process.readAll();
                return false;
            }
            if (answers()) {
                return true;
            }
            QThread::msleep(20);
        }
        m_error = "pulseaudio's socket never answered: " + m_process.readAll();
        return false;
    }
    QByteArray error() const { return m_error; }

    // Stops the daemon for a while, as a sound server busy elsewhere answers late: every call
    // that waits for its answer (a stream's flush, its start) takes that long.
    void stallFor(std::chrono::milliseconds pause) {
        if (m_waker.joinable()) {
            m_waker.join();
        }
        const auto pid = pid_t(m_process.processId());
        ::kill(pid, SIGSTOP);
        m_waker = std::thread([pid, pause] {
            std::this_thread::sleep_for(pause);
            ::kill(pid, SIGCONT);
        });
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    bool answers() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(m_environment.socketPath());
        if (fd < 0 || std::size_t(name.size()) >= sizeof(address.sun_path)) {
            if (fd >= 0) {
                ::close(fd);
            }
            return false;
        }
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const bool connected =
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        return connected;
    }

    const SoundServerEnvironment& m_environment;
    QProcess m_process;
    QByteArray m_error;
    std::thread m_waker;
};

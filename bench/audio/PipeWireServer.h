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

#include <array>
#include <memory>
#include <vector>

// PipeWire as a desktop runs it, but headless and of the bench's own: a D-Bus session bus (the
// session manager needs one), pipewire, wireplumber and pipewire-pulse, every file they make
// inside the environment's folder, and a null sink named as PulseServer's is, made the
// default. Programs then reach it through PulseAudio's protocol, as they do on a desktop: once
// started, PULSE_SERVER names its socket.
class PipeWireServer {
public:
    explicit PipeWireServer(const SoundServerEnvironment& environment)
        : m_environment(environment) {}
    ~PipeWireServer() {
        // The clients first, the bus last.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            QProcess& process = **it;
            if (process.state() == QProcess::NotRunning) {
                continue;
            }
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(1000);
            }
        }
    }
    PipeWireServer(const PipeWireServer&) = delete;
    PipeWireServer& operator=(const PipeWireServer&) = delete;

    static bool available() {
        for (const char* name : kPrograms) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty()) {
                return false;
            }
        }
        return true;
    }

    QString socketPath() const { return m_environment.folder() + "/pulse/native"; }

    // Starts the four, waits for pipewire-pulse's socket, makes the null sink the default and
    // points this process's PULSE_SERVER at it. False with the reason in error().
    bool start() {
        if (!available()) {
            m_error = "dbus-daemon, pipewire, wireplumber or pipewire-pulse is missing";
            return false;
        }
        const QString folder = m_environment.folder();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Nothing of a desktop session's own PipeWire may be reached or named.
        environment.remove(QStringLiteral("PULSE_SERVER"));
        environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        environment.remove(QStringLiteral("PIPEWIRE_RUNTIME_DIR"));
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder + "/pulse");
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           "unix:path=" + folder + "/bus");
        const QStringList arguments[] = {{QStringLiteral("--session"), QStringLiteral("--nofork"),
                                          QStringLiteral("--nopidfile"),
                                          "--address=unix:path=" + folder + "/bus"},
                                         {},
                                         {},
                                         {}};
        for (std::size_t i = 0; i < kPrograms.size(); ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setStandardOutputFile(folder + "/" + kPrograms[i] + ".log");
            // Should the bench crash, its servers go with it rather than run on for ever.
            process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
            process->start(QString::fromLatin1(kPrograms[i]), arguments[i]);
            if (!process->waitForStarted(5000)) {
                m_error = QByteArray(kPrograms[i]) + " did not start";
                return false;
            }
            m_processes.push_back(std::move(process));
            // Each needs the one before it: the bus, the graph, the session manager.
            const QString waitFor = i == 0 ? folder + "/bus" : i == 1 ? folder + "/pipewire-0" : "";
            if (!waitFor.isEmpty() && !appears(waitFor)) {
                m_error = QByteArray(kPrograms[i]) + " made no socket";
                return false;
            }
        }
        if (!appears(socketPath())) {
            m_error = "pipewire-pulse made no socket";
            return false;
        }
        qputenv("PULSE_SERVER", "unix:" + socketPath().toLocal8Bit());
        // pactl answers once the session manager has the graph; until then it may refuse.
        const QDeadlineTimer deadline(10000);
        while (!pactl({"load-module", "module-null-sink", "sink_name=quizotune_test"})) {
            if (deadline.hasExpired()) {
                m_error = "pipewire-pulse made no null sink";
                return false;
            }
            QThread::msleep(100);
        }
        while (!pactl({"set-default-sink", "quizotune_test"}) || !defaultIsNullSink()) {
            if (deadline.hasExpired()) {
                m_error = "the null sink did not become the default";
                return false;
            }
            QThread::msleep(100);
        }
        return true;
    }
    QByteArray error() const { return m_error; }

private:
    static constexpr std::array<const char*, 4> kPrograms = {"dbus-daemon", "pipewire",
                                                             "wireplumber", "pipewire-pulse"};

    static bool appears(const QString& path) {
        const QDeadlineTimer deadline(10000);
        while (!QFile::exists(path)) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }
    static bool pactl(const QStringList& arguments, QByteArray* output = nullptr) {
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        if (output) {
            *output = process.readAllStandardOutput();
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    static bool defaultIsNullSink() {
        QByteArray sink;
        return pactl({"get-default-sink"}, &sink) && sink.trimmed() == "quizotune_test";
    }

    const SoundServerEnvironment& m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QByteArray m_error;
};

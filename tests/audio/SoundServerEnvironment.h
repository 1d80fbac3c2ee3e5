#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points the sound server's client library at a socket in a private folder (and keeps its
// cookie and runtime files there too), with sound output asked for instead of silence.
class SoundServerEnvironment {
public:
    SoundServerEnvironment() {
        qunsetenv("QUIZOTUNE_AUDIO");
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.path().toLocal8Bit());
        qputenv("PULSE_SERVER", "unix:" + socketPath().toLocal8Bit());
    }
    QString socketPath() const { return m_home.filePath("pulse.socket"); }
    QString folder() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

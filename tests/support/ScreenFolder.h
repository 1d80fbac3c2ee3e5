#pragma once

#include "host/LoadingNotice.h"
#include "host/ProgramFolder.h"
#include "host/UserData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// A program folder of its own for a screen test: the program's pictures copied from the
// build's program folder, an empty PlayList folder, and room for the files a screen writes.
// It is the user's folder too, so high scores and playlists land beside the pictures; a test
// of the two places apart points the user's folder elsewhere.
class ScreenFolder {
public:
    explicit ScreenFolder(const QString& builtProgramFolder) {
        QStandardPaths::setTestModeEnabled(true);
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("Images"));
        root.mkpath(QStringLiteral("PlayList"));
        const QDir images(builtProgramFolder + QStringLiteral("/Images"));
        for (const QString& name : images.entryList(QDir::Files)) {
            m_complete &= QFile::copy(images.filePath(name), root.filePath("Images/" + name));
        }
        m_complete &= !images.isEmpty();
        host::SetProgramFolder(m_dir.path());
        host::SetUserDataFolder(m_dir.path());
    }
    ~ScreenFolder() {
        host::ReleaseLoadNotice();
        host::SetUserDataFolder(QString());
    }

    bool complete() const { return m_complete; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Where screenshots go: QUIZOTUNE_SHOT_DIR when set, else the test's own folder.
    QString shotPath(const QString& name) const {
        const QString chosen = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR");
        if (!chosen.isEmpty()) {
            QDir().mkpath(chosen);
        }
        return (chosen.isEmpty() ? m_dir.path() : chosen) + QLatin1Char('/') + name;
    }

private:
    QTemporaryDir m_dir;
    bool m_complete = true;
};

#pragma once

#include "host/Units.h"
#include "media/SharedObjects.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ScreenFolder.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPlayer.h"
#include "ui/PicListLayout.h"

#include <QDir>
#include <QFontMetrics>
#include <QWidget>

#include <memory>

// What the editor tests share: a program folder of their own with the program's pictures and
// an empty PlayList folder (ScreenFolder), the scripted person and the scripted audio player on
// its clock.
namespace fixture {

class EditorHome {
public:
    EditorHome() : m_folder(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)) {
        auto scripted = std::make_unique<ScriptedPlayer>();
        player = scripted.get();
        media::SetAudio(std::move(scripted));
        // Songs move only as a test says: a busy machine never shifts a marker or a position.
        person->holdClock();
    }
    ~EditorHome() {
        media::ReleaseSharedObjects();
        // Names that are not UTF-8 are beyond QTemporaryDir's clean-up.
        fixtures::removeTree(QFile::encodeName(m_folder.path()));
    }

    bool complete() const { return m_folder.complete(); }
    QString path() const { return m_folder.path(); }
    QString playlistFolder() const { return m_folder.file(QStringLiteral("PlayList")); }
    QByteArray nativePath(const QByteArray& relative) const {
        return QFile::encodeName(m_folder.path()) + '/' + relative;
    }

    ScopedInteraction person;
    ScriptedPlayer* player = nullptr;

private:
    ScreenFolder m_folder;
};

// Saves a picture of the window as Name in $QUIZOTUNE_SHOT_DIR, to look at; nothing when unset.
inline void saveShot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        window.grab().save(folder + QLatin1Char('/') + name);
    }
}

// The list's rows as the editor lays it out (its header and list fonts).
inline int headerBottom() {
    return QFontMetrics(host::MakeFont(QStringLiteral("Arial"), 14)).height() + 6;
}
inline int rowHeight() {
    const int text = QFontMetrics(host::MakeFont(QStringLiteral("Liberation Sans"), 12)).height();
    return int(ui::piclist::RowHeight(text));
}
// A point in the shown row `row` (0 = top row of the view), left in the File Name column.
inline QPoint rowPoint(int row) {
    return QPoint(40, headerBottom() + row * rowHeight() + rowHeight() / 2);
}

} // namespace fixture

#include "app/Startup.h"

#include "app/UserFiles.h"

#include "host/FullScreen.h"
#include "host/InstanceLock.h"
#include "host/Interaction.h"
#include "host/LoadingNotice.h"
#include "host/ProgramFolder.h"
#include "host/Settings.h"
#include "media/SharedObjects.h"

#include <QDebug>
#include <QDir>

#include <cstdlib>
#include <memory>

namespace app {

bool FullScreenSetting(const QString& value) {
    const QString word = value.trimmed().toLower();
    return word == QLatin1String("1") || word == QLatin1String("true") ||
           word == QLatin1String("yes") || word == QLatin1String("on");
}

void Start(Launchers launchers) {
    auto lock = std::make_unique<host::InstanceLock>();
    if (lock->PrevInstance()) {
        // Before anything else: the running copy's settings and windows stay untouched.
        host::MsgBox(QStringLiteral("Quizotune is already running"), host::vbInformation,
                     QStringLiteral("Quizotune"));
        host::CurrentInteraction().ExitProgram(1);
    }
    if (lock->State() == host::InstanceLock::Outcome::Unavailable) {
        // Telling the user another copy runs when none does would keep the program from
        // starting at all; a lock that cannot be had only costs the one-copy check.
        qWarning().noquote() << QStringLiteral("Quizotune: %1; running without the one-copy lock.")
                                    .arg(lock->Problem());
    }
    host::SaveSetting(QStringLiteral("Quizotune"), QStringLiteral("Dirs"),
                      QStringLiteral("AppPath"), QDir::toNativeSeparators(host::ProgramFolder()));
    // High scores and playlists live in the user's folder; the program folder may be read-only.
    for (const QString& problem : PrepareUserFiles(OldPlaces())) {
        qWarning().noquote() << QStringLiteral("Quizotune: %1").arg(problem);
    }
    gBackground(); // a missing Images\Back.bmp ends the program here, naming the file
    host::SetFullScreen(FullScreenSetting(host::GetSetting(
        QStringLiteral("Quizotune"), QStringLiteral("Display"), QStringLiteral("FullScreen"))));

    ModeLoop loop(std::move(launchers));
    loop.Run();

    media::ReleaseSharedObjects();
    host::ReleaseLoadNotice();
    lock.reset();
    host::CurrentInteraction().ExitProgram(0);
    std::abort(); // ExitProgram does not come back
}

} // namespace app

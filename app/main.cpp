#include "app/Startup.h"
#include "host/ProgramFolder.h"
#include "host/QtInteraction.h"

#include <QApplication>

#include <memory>

// Quizotune reads no command line of its own; Qt takes its options (-platform and the like).
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("quizotune"));
    // Message boxes and dialogs on screen (the library alone writes them to standard error).
    host::SetInteraction(std::make_unique<host::QtInteraction>());
    QApplication::setWindowIcon(host::ProgramIcon());
    app::Start(app::ProgramLaunchers());
}

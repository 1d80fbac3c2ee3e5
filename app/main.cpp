#include "app/Startup.h"
#include "app/host/ProgramFolder.h"

#include <QApplication>

// Quizotune reads no command line of its own; Qt takes its options (-platform and the like).
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("quizotune"));
    QApplication::setWindowIcon(host::ProgramIcon());
    app::Start(app::ProgramLaunchers());
}

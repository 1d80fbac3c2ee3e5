#include "app/host/ProgramFolder.h"
#include "app/host/QtInteraction.h"

#include <QApplication>

#include <cstdio>
#include <memory>

// The start-up and the main menu are the next pieces to come; until they are in, the build
// makes the program folder (pictures, demo songs, quizotune-tool) and this says where it is.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Message boxes and dialogs on screen (the library alone writes them to standard error).
    host::setInteraction(std::make_unique<host::QtInteraction>());
    QApplication::setWindowIcon(host::ProgramIcon());
    std::fprintf(stderr,
                 "quizotune: the program folder is ready in %s; the main menu is not built yet\n",
                 qPrintable(host::ProgramFolder()));
    return 0;
}

#include "app/host/ProgramFolder.h"

#include <QApplication>

#include <cstdio>

// The start-up and the main menu are the next pieces to come; until they are in, the build
// makes the program folder (pictures, demo songs, quizotune-tool) and this says where it is.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(host::ProgramIcon());
    std::fprintf(stderr,
                 "quizotune: the program folder is ready in %s; the main menu is not built yet\n",
                 qPrintable(host::ProgramFolder()));
    return 0;
}

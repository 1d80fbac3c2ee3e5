#include "MessyCollection.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Writes the messy collection into an empty folder, to try the program on it by hand.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_messy_collection EMPTY_FOLDER\n");
        return 2;
    }
    collection::Collection made;
    if (!collection::make(QByteArray(argv[1]), made)) {
        std::fprintf(stderr, "could not make the whole collection\n");
        return 1;
    }
    std::printf("%d files named .mp3, %d listed by a scan\n", int(made.songs.size()),
                made.listedCount());
    return 0;
}

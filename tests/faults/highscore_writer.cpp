// Saves two high-score tables in turn into the file named on the command line, through the
// games' own save, until it is killed (the kill test) or a save fails (exit 1).
#include "SaverTables.h"

#include "games/HighScoreFile.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: highscore_writer FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const games::HighScoreTable tables[] = {faults::SaverTable(false), faults::SaverTable(true)};
    for (unsigned long saves = 0;; ++saves) {
        if (!static_cast<bool>(games::SaveHighScores(path, tables[(saves + 1) % 2]))) {
            std::fprintf(stderr, "highscore_writer: save %lu failed\n", saves);
            return 1;
        }
    }
}

#pragma once

#include "games/HighScoreTable.h"

#include <QByteArray>

// One entry's three lines as the high-score file holds them.
inline QByteArray entryLines(const QByteArray& name, const QByteArray& score) {
    return name + "\r\n" + score + "\r\n" +
           QByteArray::number(games::HighScoreTable::EntryCheck(name + score)) + "\r\n";
}

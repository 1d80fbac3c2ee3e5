#pragma once

#include <QByteArray>
#include <QSet>

#include <functional>

class c_M3U;

namespace games {

// Which song a question asks. A song that does not open (damaged, or no song at all) would
// make a question without a sound, and a song asked again in the same game is no question:
// the next unplayed song of the list is drawn instead. Once every song that plays has been
// asked, a list with at least kMinimumSongs of them starts over, as a long game of several
// players goes through it; with fewer, the same few would come round again and again, so the
// list is out of songs.
class SongDraw {
public:
    // Tries to open a drawn song for the question; true when it opened.
    using Opener = std::function<bool(const QByteArray& song)>;

    // The song of the next question, left open by the opener; empty when the list is out of
    // songs.
    QByteArray Next(c_M3U& playlist, const Opener& open);

    int Questions() const { return mQuestions; }
    // The songs that play asked since every one of them was last asked.
    int Asked() const { return int(mAsked.size()); }
    bool OutOfSongs() const { return mOutOfSongs; }

private:
    QSet<QByteArray> mAsked;
    int mQuestions = 0;
    bool mOutOfSongs = false;
};

} // namespace games

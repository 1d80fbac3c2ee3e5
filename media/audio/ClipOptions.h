#pragma once

namespace media {

// What the player does to a clip, each on unless the user's Quizotune.ini turns it off in its
// [Sound] section with 0: FadeEdges (8 ms ramps at every start, pause and stop), EvenLoudness
// (a game's clip played at one loudness) and SkipSilentStart (a game's clip that would start
// in silence starts where the sound begins).
struct ClipOptions {
    bool fadeEdges = true;
    bool evenLoudness = true;
    bool skipSilentStart = true;
};

ClipOptions ReadClipOptions();

} // namespace media

#pragma once

#include "media/audio/Player.h"

#include <memory>

class c_Surface;

// The two objects every screen shares. The start-up owns them and releases them at the end;
// each is made on its first use, so a screen also runs on its own (in a test, say).

// The one audio player: a c_XAudio unless one was put in its place.
media::Player& gAudio();
// Surface 0 is the 800 x 600 background picture "Images\Back.bmp" (a missing file ends the
// program with a message naming it).
c_Surface& gBackground();

namespace media {

// Puts a player in gAudio's place (a scripted one in tests); the old one is released.
void SetAudio(std::unique_ptr<Player> player);
bool AudioMade();
// Releases gAudio (stopping its song), then gBackground; the next use makes them anew.
void ReleaseSharedObjects();

} // namespace media

/*
 * Keeps two lazily made objects in function-local statics, so that making, replacing and releasing
 * them all act on the same two slots.
 */
#include "media/SharedObjects.h"

#include "media/audio/AudioPlayer.h"
#include "ui/Surface.h"

namespace {

std::unique_ptr<media::Player>& audioSlot() {
    static std::unique_ptr<media::Player> audio;
    return audio;
}

std::unique_ptr<c_Surface>& backgroundSlot() {
    static std::unique_ptr<c_Surface> background;
    return background;
}

} // namespace

media::Player& gAudio() {
    auto& audio = audioSlot();
    if (!audio) {
        audio = std::make_unique<c_XAudio>();
    }
    return *audio;
}

c_Surface& gBackground() {
    auto& background = backgroundSlot();
    if (!background) {
        background = std::make_unique<c_Surface>();
        background->CreateSurface(0, 800, 600, QStringLiteral("Images\\Back.bmp"));
    }
    return *background;
}

namespace media {

void SetAudio(std::unique_ptr<Player> player) {
    // A reference taken from gAudio earlier dangles once the assignment destroys the old player.
    audioSlot() = std::move(player);
}

bool AudioMade() {
    // Looks at the slot directly, because asking through gAudio would create the player.
    return audioSlot() != nullptr;
}

void ReleaseSharedObjects() {
    audioSlot().reset();
    backgroundSlot().reset();
}

} // namespace media

#include "media/SharedObjects.h"

#include "media/audio/AudioPlayer.h"
#include "ui/Surface.h"

namespace {

std::unique_ptr<media::Player>& AudioSlot() {
    static std::unique_ptr<media::Player> audio;
    return audio;
}

std::unique_ptr<c_Surface>& BackgroundSlot() {
    static std::unique_ptr<c_Surface> background;
    return background;
}

} // namespace

media::Player& gAudio() {
    auto& audio = AudioSlot();
    if (!audio) {
        audio = std::make_unique<c_XAudio>();
    }
    return *audio;
}

c_Surface& gBackground() {
    auto& background = BackgroundSlot();
    if (!background) {
        background = std::make_unique<c_Surface>();
        background->CreateSurface(0, 800, 600, QStringLiteral("Images\\Back.bmp"));
    }
    return *background;
}

namespace media {

void SetAudio(std::unique_ptr<Player> player) {
    AudioSlot() = std::move(player);
}

bool AudioMade() {
    return AudioSlot() != nullptr;
}

void ReleaseSharedObjects() {
    AudioSlot().reset();
    BackgroundSlot().reset();
}

} // namespace media

#include "media/audio/ClipOptions.h"

#include "host/Settings.h"

namespace media {

namespace {

bool SwitchedOn(const char* key) {
    const QString value = host::GetSetting(QStringLiteral("Quizotune"), QStringLiteral("Sound"),
                                           QString::fromLatin1(key), QStringLiteral("1"));
    return value.trimmed() != QLatin1String("0");
}

} // namespace

ClipOptions ReadClipOptions() {
    ClipOptions options;
    options.fadeEdges = SwitchedOn("FadeEdges");
    options.evenLoudness = SwitchedOn("EvenLoudness");
    options.skipSilentStart = SwitchedOn("SkipSilentStart");
    return options;
}

} // namespace media

#include "DemoSongs.h"

#include "Arranger.h"
#include "Renderer.h"

#include <QDir>

#include <stdexcept>

namespace demosongs {

namespace {

// The text as ID3v1 stores it: Latin-1, at most 30 bytes; empty when it does not fit.
QByteArray TagField(const char* text) {
    const QString value = QString::fromUtf8(text);
    for (const QChar c : value) {
        if (c.unicode() > 0xFF) {
            return {};
        }
    }
    const QByteArray latin1 = value.toLatin1();
    return latin1.size() <= 30 ? latin1 : QByteArray();
}

} // namespace

QString SongFileName(const Tune& tune) {
    return QString::fromUtf8(tune.title) + QStringLiteral(".mp3");
}

mp3kit::Id3v1Tag SongTag(const Tune& tune) {
    mp3kit::Id3v1Tag tag;
    tag.title = TagField(tune.title);
    tag.artist = TagField(tune.composer);
    tag.album = "Quizotune Demo Songs";
    tag.genre = tune.genre;
    return tag;
}

mp3kit::EncodeOptions SongEncoding() {
    mp3kit::EncodeOptions options;
    options.vbr = false;
    options.cbrKbps = 128;
    options.quality = 7;
    options.xingHeader = true;
    return options;
}

double SongSeconds(const Tune& tune) {
    return Arrange(tune).seconds + kTailSeconds;
}

QString TuneProblem(const Tune& tune) {
    const QString title = QString::fromUtf8(tune.title);
    if (title.isEmpty() || TagField(tune.title).isEmpty()) {
        return QStringLiteral("the title does not fit an ID3v1 tag");
    }
    if (TagField(tune.composer).isEmpty()) {
        return QStringLiteral("the composer does not fit an ID3v1 tag");
    }
    if (title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\'))) {
        return QStringLiteral("the title cannot be a file name");
    }
    try {
        const double seconds = SongSeconds(tune);
        if (seconds < kShortestSeconds || seconds > kLongestSeconds) {
            return QStringLiteral("it lasts %1 s").arg(seconds, 0, 'f', 1);
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

bool WriteSong(const Tune& tune, const QString& folder, QString* error) {
    const QString problem = TuneProblem(tune);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    const QString path = QDir(folder).filePath(SongFileName(tune));
    if (!mp3kit::WriteMp3(path, RenderTune(tune), SongEncoding(), SongTag(tune))) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

} // namespace demosongs

#include "Commands.h"

#include "Records.h"

#include "media/Id3Tag.h"
#include "media/Playlist.h"
#include "media/QuickScan.h"
#include "media/SongFormat.h"
#include "media/SongPath.h"
#include "media/Windows1252.h"
#include "media/audio/AudioPlayer.h"
#include "media/audio/SongCheck.h"

#include <optional>

namespace cli {

namespace {

int UsageError(const char* command, const QString& problem) {
    PrintMessage(QStringLiteral("%1: %2 (see --help)").arg(QLatin1StringView(command), problem));
    return ExitUsage;
}

// A name as text for messages and for the library's text forms, which reach the same file.
QString Shown(const QByteArray& path) {
    return media::PathText(path);
}

int Scan(const Arguments& arguments) {
    if (arguments.isEmpty() || arguments.size() > 2) {
        return UsageError("scan", QStringLiteral("needs a folder and at most one playlist"));
    }
    c_M3U list;
    const media::QuickScanResult result = media::QuickScan(arguments[0], list);
    if (!result.scan.rootListed) {
        PrintMessage(QStringLiteral("cannot read the folder %1").arg(Shown(arguments[0])));
        return ExitFileError;
    }
    if (result.scan.unreadableFolders > 0) {
        PrintMessage(QStringLiteral("%1 folders could not be read and were skipped")
                         .arg(result.scan.unreadableFolders));
    }
    int exit = ExitOk;
    if (arguments.size() == 2) {
        if (list.Count() == 0) {
            PrintMessage(QStringLiteral("no songs found; the playlist was not written"));
        } else if (!media::WriteQuickPlaylist(list, Shown(arguments[1]))) {
            exit = ExitFileError;
        }
    }
    PrintRecord({"songs", QByteArray::number(result.songs)});
    PrintRecord({"untitled", QByteArray::number(result.untitled)});
    return exit;
}

QByteArray SourceName(media::TitleSource source) {
    switch (source) {
    case media::TitleSource::Id3v1:
        return "id3v1";
    case media::TitleSource::Id3v2:
        return "id3v2";
    case media::TitleSource::Vorbis:
        return "vorbis";
    case media::TitleSource::Mp4:
        return "mp4";
    case media::TitleSource::Riff:
        return "riff";
    case media::TitleSource::FileName:
        break;
    }
    return "name";
}

int Tags(const Arguments& arguments) {
    if (arguments.isEmpty()) {
        return UsageError("tags", QStringLiteral("needs at least one file"));
    }
    int exit = ExitOk;
    for (const QByteArray& path : arguments) {
        c_ID3 tag; // a fresh tag for every file: nothing carries over from the one before
        if (!tag.GetIdTagNative(path)) {
            PrintMessage(QStringLiteral("cannot read %1").arg(Shown(path)));
            exit = ExitFileError;
            continue;
        }
        const QString title =
            tag.Title.isEmpty() ? c_ID3::TitleFromFileName(Shown(path)) : tag.Title;
        PrintRecord({path, tag.Title.toUtf8(), tag.Artist.toUtf8(), tag.Album.toUtf8(),
                     tag.Year.toUtf8(), tag.Comment.toUtf8(), tag.Genre.toUtf8(), title.toUtf8(),
                     SourceName(tag.TitleFrom())});
    }
    return exit;
}

int Settag(const Arguments& arguments) {
    if (arguments.isEmpty() || arguments[0].startsWith("--")) {
        return UsageError("settag", QStringLiteral("needs a file first"));
    }
    std::optional<QString> title;
    std::optional<QString> artist;
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QByteArray& option = arguments[i];
        if (option != "--title" && option != "--artist") {
            return UsageError("settag", QStringLiteral("unknown option %1").arg(Shown(option)));
        }
        if (i + 1 >= arguments.size()) {
            return UsageError("settag", QStringLiteral("%1 needs a value").arg(Shown(option)));
        }
        (option == "--title" ? title : artist) = QString::fromLocal8Bit(arguments[i + 1]);
    }
    if (!title && !artist) {
        return UsageError("settag", QStringLiteral("nothing to change: give --title or --artist"));
    }

    const QByteArray& path = arguments[0];
    c_ID3 tag;
    if (!tag.GetIdTagNative(path)) {
        PrintMessage(QStringLiteral("cannot read %1").arg(Shown(path)));
        return ExitFileError;
    }
    // A tag at the end of a text or a picture named ".mp3" would be 128 bytes of damage.
    const bool other = media::IsOtherFormat(media::SongFormatOfFile(path));
    if (!media::OpensAsSong(path)) {
        PrintMessage(QStringLiteral("cannot write the tag of %1: it does not open as an MP3")
                         .arg(Shown(path)));
        return ExitFileError;
    }
    tag.Title = title.value_or(tag.Title);
    tag.Artist = artist.value_or(tag.Artist);
    // The other formats' tags hold any character.
    if (!other && (!media::FitsWindows1252(tag.Title) || !media::FitsWindows1252(tag.Artist))) {
        PrintMessage(QStringLiteral("characters outside Windows-1252 are written as \"?\""));
    }
    if (!tag.PutIdTagNative(path)) {
        PrintMessage(
            QStringLiteral("cannot write the tag of %1: %2").arg(Shown(path), tag.LastError()));
        return ExitFileError;
    }
    if (!tag.LastNote().isEmpty()) {
        PrintMessage(QStringLiteral("only the ID3v1 tag of %1 was changed: %2")
                         .arg(Shown(path), tag.LastNote()));
    }
    return ExitOk;
}

int Playlist(const Arguments& arguments) {
    if (arguments.size() != 1) {
        return UsageError("playlist", QStringLiteral("needs exactly one playlist file"));
    }
    c_M3U list;
    const bool read = list.ReadFile(Shown(arguments[0]));
    list.ForgetFileName(); // only looking: the file stays as it is
    if (!read) {
        PrintMessage(QStringLiteral("cannot read %1").arg(Shown(arguments[0])));
        return ExitFileError;
    }
    for (int i = 0; i < list.Count(); ++i) {
        PrintRecord({QByteArray::number(list.Played(i)), list.NativeFileName(i)});
    }
    return ExitOk;
}

int Probe(const Arguments& arguments) {
    if (arguments.isEmpty()) {
        return UsageError("probe", QStringLiteral("needs at least one file"));
    }
    int exit = ExitOk;
    c_XAudio player;
    for (const QByteArray& path : arguments) {
        const bool opened = player.OpenFileNative(path) == 1;
        if (!opened) {
            PrintMessage(QStringLiteral("cannot open %1 as a song").arg(Shown(path)));
            exit = ExitFileError;
        }
        const double length = opened ? player.Length() : -1.0;
        PrintRecord({path, QByteArray::number(length, 'f', 3)});
    }
    return exit;
}

constexpr Command kCommands[] = {
    {"scan", "FOLDER [PLAYLIST]",
     "Scans the folder tree for MP3 files as QuickPlay does, writing them to PLAYLIST\n"
     "when one is named (songs it listed before keep their played flags). Prints\n"
     "songs<TAB>N and untitled<TAB>M (songs without a title).",
     Scan},
    {"tags", "FILE...",
     "Prints one line per file: path, title, artist, album, year, comment, genre, the\n"
     "title a game shows and where it comes from: id3v1, id3v2 (the tag at the head,\n"
     "read where the ID3v1 tag has no title or artist; a WAV's or AIFF's ID3v2 chunk),\n"
     "vorbis (FLAC, Ogg, Opus), mp4 (M4A), riff (a WAV's INFO list) or name (the file\n"
     "name).",
     Tags},
    {"settag", "FILE [--title T] [--artist A]",
     "Changes title and artist in the file's ID3v1 tag, and in its ID3v2 tag when it has\n"
     "one; in a FLAC, Ogg, Opus, M4A, WAV or AIFF song, in the tag of its own kind. The\n"
     "other fields stay. The file is replaced whole, so that it is never left half\n"
     "written; a file that does not open as a song is refused.",
     Settag},
    {"playlist", "FILE",
     "Prints one line per song of the playlist: the played flag (0 or 1), then the path.",
     Playlist},
    {"probe", "FILE...",
     "Prints one line per file: path, then its length in seconds with three decimals\n"
     "(-1.000 when it cannot be opened as a song: MP3, FLAC, Ogg Vorbis, Opus,\n"
     "AAC/M4A, WAV or AIFF, told by the file's content, not its name).",
     Probe},
};

} // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const Command> Commands() {
    return kCommands;
}

} // namespace cli

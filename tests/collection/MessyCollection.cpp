#include "MessyCollection.h"

#include "tests/support/FileFixtures.h"
#include "tests/support/Mp3Fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

namespace collection {

namespace {

using fixtures::id3v2Frame;
using fixtures::id3v2Tag;
using fixtures::id3v2Text;

class Maker {
public:
    // The audio is made once and reused by the songs. Its 3 seconds stay well above the 1 second
    // that the probe test asks of a playable file.
    Maker(const QByteArray& root, Collection& made) : m_made(made) {
        made.root = root;
        made.songs.clear();
        fixtures::SongOptions options;
        options.seconds = 3.0;
        m_audio = fixtures::steppedMp3(options);
        m_ok = !m_audio.isEmpty();
    }

    bool ok() const { return m_ok; }

    void folder(const QByteArray& relative, mode_t mode = 0755) {
        // mkdir makes one level and fails on a folder that exists, so parents come first and the
        // root must start empty. The &= keeps an earlier failure.
        m_ok &= ::mkdir(m_made.path(relative).constData(), mode) == 0;
    }
    // A file of the collection; Title is what the program should show for it.
    void song(const QByteArray& relative, const QByteArray& bytes, const QString& title,
              bool playable = true, bool listed = true) {
        m_ok &= fixtures::writeBytes(m_made.path(relative), bytes);
        m_made.songs.append({relative, title, playable, listed});
    }
    QByteArray audio() const { return m_audio; }
    QByteArray v1(const QByteArray& title, const QByteArray& artist = {}) const {
        return m_audio + fixtures::tagBlock(title, artist);
    }
    QByteArray v2(int version, const QByteArray& frames, int padding = 64) const {
        return id3v2Tag(version, frames, padding) + m_audio;
    }
    // The target is stored as given and resolved from the link's own folder. No entry is added, so
    // a link that a scan should list needs one by hand.
    void link(const QByteArray& target, const QByteArray& relative) {
        m_ok &= ::symlink(target.constData(), m_made.path(relative).constData()) == 0;
    }

private:
    Collection& m_made;
    QByteArray m_audio;
    bool m_ok = true;
};

QByteArray title(int version, int encoding, const QString& text) {
    return id3v2Frame(version, version == 2 ? "TT2" : "TIT2", id3v2Text(encoding, text));
}

QByteArray artist(int version, int encoding, const QString& text) {
    return id3v2Frame(version, version == 2 ? "TP1" : "TPE1", id3v2Text(encoding, text));
}

} // namespace

// Compares the path byte for byte. The pointer goes into songs and holds only until that list
// changes.
const Song* Collection::song(const QByteArray& relative) const {
    for (const Song& entry : songs) {
        if (entry.path == relative) {
            return &entry;
        }
    }
    return nullptr;
}

int Collection::listedCount() const {
    return int(std::count_if(songs.begin(), songs.end(), [](const Song& s) { return s.listed; }));
}

bool make(const QByteArray& root, Collection& made) {
    Maker m(root, made);
    if (!m.ok()) {
        return false;
    }

    // Clean files with ID3v1 tags, in the Windows code page.
    m.folder("Clean");
    m.song("Clean/01 Plain.mp3", m.v1("Plain Song", "Artist A"), "Plain Song");
    m.song("Clean/02 Windows.mp3", m.v1("Don\x92t Stop \x96 Live \x80", "Caf\xE9 Band"),
           QStringLiteral("Don’t Stop – Live €"));
    const QByteArray longTitle = "A Title Much Longer Than Thirty Characters";
    m.song("Clean/03 Long.mp3",
           m.audio() + mp3kit::Id3v1Bytes(fixtures::longTitleTag(longTitle, "Artist B")),
           QString::fromLatin1(longTitle));
    m.song("Clean/04 Thirty.mp3", m.v1("Exactly Thirty Characters Long", "Artist C"),
           QStringLiteral("Exactly Thirty Characters Long"));
    m.song("Clean/05 Upper.MP3", m.v1("Upper Case Extension"), "Upper Case Extension");

    // ID3v2 only, every version and text encoding.
    m.folder("Tagged");
    m.song("Tagged/22 Latin1.mp3", m.v2(2, title(2, 0, "Twenty Two") + artist(2, 0, "Old")),
           "Twenty Two");
    m.song("Tagged/23 UTF16.mp3",
           m.v2(3, title(3, 1, QStringLiteral("Ünïcödé Three")) + artist(3, 1, "X")),
           QStringLiteral("Ünïcödé Three"));
    m.song("Tagged/24 UTF16BE.mp3", m.v2(4, title(4, 2, QStringLiteral("Big Endian Four"))),
           "Big Endian Four");
    m.song("Tagged/24 UTF8.mp3", m.v2(4, title(4, 3, QStringLiteral("Four – UTF-8 €"))),
           QStringLiteral("Four – UTF-8 €"));
    // Windows taggers wrote their code page into "Latin-1" frames.
    m.song("Tagged/23 Cp1252.mp3", m.v2(3, id3v2Frame(3, "TIT2", QByteArray("\0It\x92s Over", 11))),
           QStringLiteral("It’s Over"));
    const QString classical = QStringLiteral("Symphony No. 5 in C minor, Op. 67: I. Allegro con "
                                             "brio (Live at the Royal Albert Hall, 1962)");
    m.song("Tagged/Very Long.mp3", m.v2(4, title(4, 3, classical)), classical);
    m.song("Tagged/Both.mp3",
           m.v2(3, title(3, 0, "Version Two Title")) + fixtures::tagBlock("Version One Title"),
           "Version One Title");
    QByteArray picture = id3v2Frame(
        3, "APIC", QByteArray("\0image/jpeg\0\3\0", 14) + fixtures::garbage(300 * 1024, 7));
    m.song("Tagged/Cover.mp3", m.v2(3, title(3, 0, "With A Cover") + picture, 2048),
           "With A Cover");

    // Titles that are no titles, and names no program expects.
    m.folder("Odd");
    m.song("Odd/Empty Title.mp3", m.v1("", "Someone"), "Empty Title");
    m.song("Odd/Blank Title.mp3",
           m.v2(3, title(3, 0, "   ")) + fixtures::tagBlock("     ", "Someone"), "Blank Title");
    m.song("Odd/ Spaces At Ends .mp3", m.audio(), "Spaces At Ends");
    m.song("Odd/.mp3", m.audio(), "Unknown");
    m.song("Odd/Who Are You?.mp3", m.audio(), "Who Are You?");
    m.song("Odd/Back\\slash.mp3", m.audio(), "Backslash");
    m.song("Odd/100% * Star.mp3", m.audio(), "100% * Star");
    m.song("Odd/Caf\xE9 Latin-1 Name.mp3", m.audio(), QStringLiteral("Café Latin-1 Name"));
    m.song("Odd/Line\nFeed.mp3", m.audio(), QString(), true, false);
    m.song("Odd/.dotfile.mp3", m.v1("Hidden File"), "Hidden File");
    m.song("Odd/notes.txt", "not a song", QString(), false, false);
    m.folder(".hidden");
    m.song(".hidden/Secret.mp3", m.v1("Hidden Folder"), "Hidden Folder");

    // Damaged files, and a folder with a song's name.
    m.folder("Damaged");
    const QByteArray audio = m.audio();
    m.song("Damaged/Garbage.mp3",
           fixtures::damaged(audio, {{0.5, fixtures::garbage(100, 1)}}) +
               fixtures::tagBlock("Garbage Inside"),
           "Garbage Inside");
    m.song("Damaged/Hole.mp3",
           fixtures::damaged(audio, {{0.4, QByteArray(4096, '\0')}}) +
               fixtures::tagBlock("Hole Of Zeros"),
           "Hole Of Zeros");
    m.song("Damaged/Cut.mp3", audio.left(audio.size() / 2 + 77), "Cut");
    m.song("Damaged/Joined.mp3", audio + audio + fixtures::tagBlock("Joined Twice"),
           "Joined Twice");
    m.song("Damaged/Empty.mp3", {}, "Empty", false);
    m.song("Damaged/One Byte.mp3", "\xFF", "One Byte", false);
    m.song("Damaged/Text.mp3", QByteArray(2000, 'x'), "Text", false);
    m.folder("Damaged/Folder.mp3");
    m.song("Damaged/Folder.mp3/Inside.mp3", m.v1("Inside A Folder"), "Inside A Folder");

    // The same song under another name.
    m.folder("Copies");
    m.song("Copies/Plain (copy).mp3", m.v1("Plain Song", "Artist A"), "Plain Song");

    // Links round in circles.
    m.folder("Loop");
    m.link("..", "Loop/up");
    m.link(".", "Loop/here");
    m.link("../Clean/01 Plain.mp3", "Loop/Linked.mp3");
    made.songs.append({"Loop/Linked.mp3", "Plain Song", true, true});
    m.link("nowhere.mp3", "Loop/Dangling.mp3");

    // Locked away.
    m.folder("Locked");
    m.song("Locked/Unreadable.mp3", m.v1("Unreadable"), "Unreadable", false);
    m.folder("Locked/Closed");
    m.song("Locked/Closed/Inside.mp3", m.v1("Locked Inside"), "Locked Inside");
    ::chmod(made.path("Locked/Unreadable.mp3").constData(), 0);
    ::chmod(made.path("Locked/Closed").constData(), 0);
    made.permissionsBite = ::access(made.path("Locked/Unreadable.mp3").constData(), R_OK) != 0;
    if (made.permissionsBite) {
        for (Song& entry : made.songs) {
            if (entry.path == "Locked/Closed/Inside.mp3") {
                entry.listed = false;
                entry.playable = false;
            }
        }
    } else {
        for (Song& entry : made.songs) {
            if (entry.path.startsWith("Locked/")) {
                entry.playable = true;
            }
        }
    }

    // Another program's playlist: a byte order mark, CR LF and LF lines, relative paths and a
    // song that is gone.
    made.playlist = "Other.m3u";
    const bool written = fixtures::writeBytes(
        made.path(made.playlist),
        "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:3,Plain Song\r\nClean/01 Plain.mp3\r\n" + made.root +
            "/Tagged/24 UTF8.mp3\nGone/Missing.mp3\r\n" + made.root + "/Odd/Who Are You?.mp3\n");
    return m.ok() && written;
}

// Only the folder stands in the way of removal, since its contents cannot be reached at mode 0.
// Results are ignored, so a collection made in part can be passed as well.
void unlock(const Collection& made) {
    ::chmod(made.path("Locked/Unreadable.mp3").constData(), 0644);
    ::chmod(made.path("Locked/Closed").constData(), 0755);
}

} // namespace collection

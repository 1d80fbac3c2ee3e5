#include "EditorFixture.h"
#include "Mp3Fixtures.h"

#include "editor/RowKey.h"
#include "editor/TagDialog.h"
#include "editor/TagEditor.h"
#include "media/Id3Tag.h"
#include "tests/support/Mp3Fixtures.h"

#include <QTimer>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A song file: a short MP3, then an ID3v1 tag.
QByteArray songBytes(const QByteArray& title, const QByteArray& artist) {
    // Built on the first call and shared by later ones, so that the many data rows do not each
    // make the audio again.
    static const QByteArray audio = [] {
        fixtures::SongOptions song;
        song.seconds = 0.2;
        return fixtures::steppedMp3(song);
    }();
    // An ID3v1 tag is the last 128 bytes of a file, so the block has to come after the audio.
    // Album and year are fixed here, and the apply test relies on these two values.
    return audio + fixtures::tagBlock(title, artist, "Album", "1999");
}

// A WAV file of 16-bit stereo samples marked with an encoding no decoder knows (0x7777): a
// sound file, but not one the player opens.
QByteArray wavBytes() {
    QByteArray pcm;
    for (int i = 0; i < 8000; ++i) {
        const auto value = qint16(8000 * std::sin(i * 0.06));
        pcm.append(reinterpret_cast<const char*>(&value), 2)
            .append(reinterpret_cast<const char*>(&value), 2);
    }
    const auto le32 = [](quint32 v) {
        const char bytes[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(bytes, 4);
    };
    return "RIFF" + le32(quint32(36 + pcm.size())) + "WAVEfmt " + le32(16) +
           QByteArray("\x77\x77\x02\x00", 4) + le32(44100) + le32(44100 * 4) +
           QByteArray("\x04\x00\x10\x00", 4) + "data" + le32(quint32(pcm.size())) + pcm;
}

// Reads the file again with a fresh c_ID3, so that a check sees what is on disk and not what the
// dialog remembers.
c_ID3 tagOf(const QByteArray& path) {
    c_ID3 tag;
    tag.GetIdTagNative(path);
    return tag;
}

} // namespace

class TagDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void applyWritesTheTagAndKeepsAnUntouchedName();
    void nameBoxRules_data();
    void nameBoxRules();
    void cancelChangesNothing();
    void renameOntoAnExistingNameFails_data();
    void renameOntoAnExistingNameFails();
    void readOnlyFileKeepsItsTagButIsRenamed();
    void aFullDiskLeavesTheSongAndSaysSo();
    void theBoxesShowWhatTheFileHolds();
    void untouchedNameBoxKeepsTheName_data();
    void untouchedNameBoxKeepsTheName();
    void fileThatIsNoSongIsRefused_data();
    void fileThatIsNoSongIsRefused();
    void songReplacedWhileTheDialogIsOpenIsNotRenamed();
    void typingForbiddenCharactersHasNoEffect();
    void toolButtonsWorkOnTheirBoxes();
    void combineWithNothingSaysSo();

private:
    // Runs the dialog on the song; Act runs once it is shown (and ends it).
    QString runDialog(const QByteArray& path, const std::function<void()>& act);

    std::unique_ptr<fixture::EditorHome> m_home;
    std::unique_ptr<c_Edit> mEdit;
    f_Edit* m_dialog = nullptr;
    // Native bytes with a trailing slash, so a test makes a path by appending a file name.
    QByteArray m_folder;
};

void TagDialogTest::init() {
    m_home = std::make_unique<fixture::EditorHome>();
    mEdit = std::make_unique<c_Edit>();
    m_dialog = &mEdit->Frm();
    m_folder = m_home->nativePath("songs/");
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("songs")));
}

void TagDialogTest::cleanup() {
    m_dialog = nullptr;
    mEdit.reset();
    m_home.reset();
}

QString TagDialogTest::runDialog(const QByteArray& path, const std::function<void()>& act) {
    bool acted = false;
    QTimer::singleShot(0, m_dialog, [&] {
        acted = true;
        if (!m_dialog->isVisible()) {
            return; // the test sees acted with the dialog still shown as a failure
        }
        act();
    });
    const QString key = mEdit->Run(path);
    [&] { QVERIFY(acted); }();
    return key;
}

// The boxes are copied while the dialog is open, because Apply changes them: the name box shows
// "my song" at first and "my song.MP3" afterwards. The title is typed with spaces around it and
// must arrive in the tag without them.
void TagDialogTest::applyWritesTheTagAndKeepsAnUntouchedName() {
    const QByteArray path = m_folder + "my song.MP3";
    QVERIFY(fixtures::writeBytes(path, songBytes("Old", "Someone")));

    QString shownName, shownTitle, shownArtist, shownFolder;
    const QString key = runDialog(path, [&] {
        shownName = m_dialog->tFileName->text();
        shownTitle = m_dialog->tSongTitle->text();
        shownArtist = m_dialog->tArtist->text();
        shownFolder = m_dialog->lPath->text();
        fixture::saveShot(*m_dialog, QStringLiteral("tag-dialog.png"));
        m_dialog->tSongTitle->setText(QStringLiteral("  New Title "));
        m_dialog->tArtist->setText(QStringLiteral("New Artist"));
        m_dialog->cmdApply->click();
    });

    QCOMPARE(shownName, QStringLiteral("my song"));
    QCOMPARE(shownTitle, QStringLiteral("Old"));
    QCOMPARE(shownArtist, QStringLiteral("Someone"));
    QCOMPARE(shownFolder, QFile::decodeName(m_folder));
    QVERIFY(!m_dialog->Cancelled);
    QCOMPARE(m_dialog->tFileName->text(), QStringLiteral("my song.MP3"));
    QCOMPARE(key, editor::EncodeRowKey(path));
    QCOMPARE(fixtures::listNames(m_folder), QList<QByteArray>{"my song.MP3"});
    const c_ID3 tag = tagOf(path);
    QCOMPARE(tag.Title, QStringLiteral("New Title"));
    QCOMPARE(tag.Artist, QStringLiteral("New Artist"));
    QCOMPARE(tag.Album, QStringLiteral("Album")); // the other fields are written back as read
    QCOMPARE(tag.Year, QStringLiteral("1999"));
    QVERIFY(m_home->person->messages.isEmpty());
}

void TagDialogTest::nameBoxRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("fileAfter");
    // The file is Song.MP3: a typed name without an extension takes the file's own.
    QTest::newRow("typed") << QStringLiteral("X") << QByteArray("X.MP3");
    // An .mp3 extension that was typed is kept in the case it was typed in, instead of taking the
    // file's capitals.
    QTest::newRow("extension in small letters") << QStringLiteral("X.mp3") << QByteArray("X.mp3");
    QTest::newRow("extension in capitals") << QStringLiteral("X.MP3") << QByteArray("X.MP3");
    // With nothing left once the extension is taken off, there is no name to give, so the file
    // keeps its own.
    QTest::newRow("emptied") << QString() << QByteArray("Song.MP3");
    QTest::newRow("only the extension") << QStringLiteral(".mp3") << QByteArray("Song.MP3");
    QTest::newRow("spaces around") << QStringLiteral("  Spaced  ") << QByteArray("Spaced.MP3");
    // Only .mp3 counts as an extension here. Any other ending is part of the name, so "a.wav"
    // becomes "a.wav.MP3", and "Live.at.Leeds" in the next row does not lose ".Leeds".
    QTest::newRow("other extension") << QStringLiteral("a.wav") << QByteArray("a.wav.MP3");
    QTest::newRow("dots") << QStringLiteral("Live.at.Leeds") << QByteArray("Live.at.Leeds.MP3");
}

void TagDialogTest::nameBoxRules() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, fileAfter);
    const QByteArray path = m_folder + "Song.MP3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QString key = runDialog(path, [&] {
        m_dialog->tFileName->setText(typed);
        m_dialog->cmdApply->click();
    });
    QCOMPARE(key, editor::EncodeRowKey(m_folder + fileAfter));
    QCOMPARE(fixtures::listNames(m_folder), QList<QByteArray>{fileAfter});
    // After Apply the box holds the complete file name, extension included, even where the typed
    // text was empty.
    QCOMPARE(m_dialog->tFileName->text(), QString::fromLatin1(fileAfter));
    QVERIFY(m_home->person->messages.isEmpty());
}

// Edits both a tag box and the name box, so that either kind of change would show if it got
// through. The whole file is compared, not just its tag. The same dialog object is then run a
// second time, so this also covers reuse after a cancel.
void TagDialogTest::cancelChangesNothing() {
    const QByteArray path = m_folder + "keep.mp3";
    const QByteArray bytes = songBytes("Title", "Artist");
    QVERIFY(fixtures::writeBytes(path, bytes));
    const QString key = runDialog(path, [&] {
        m_dialog->tSongTitle->setText(QStringLiteral("Other"));
        m_dialog->tFileName->setText(QStringLiteral("renamed"));
        m_dialog->cmdCancel->click();
    });
    QVERIFY(key.isEmpty());
    QVERIFY(m_dialog->Cancelled);
    QCOMPARE(fixtures::readBytes(QFile::decodeName(path)), bytes);

    // Closed by the window manager: a cancel as well.
    const QString closedKey = runDialog(path, [&] {
        m_dialog->tSongTitle->setText(QStringLiteral("Other"));
        m_dialog->close();
    });
    QVERIFY(closedKey.isEmpty());
    QVERIFY(m_dialog->Cancelled);
    QCOMPARE(fixtures::readBytes(QFile::decodeName(path)), bytes);
}

void TagDialogTest::renameOntoAnExistingNameFails_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("same case") << QStringLiteral("Other");
    // On a file system that tells case apart, "OTHER.mp3" would be free beside "Other.mp3". The
    // rename must be refused all the same.
    QTest::newRow("other case") << QStringLiteral("OTHER");
}

void TagDialogTest::renameOntoAnExistingNameFails() {
    QFETCH(QString, typed);
    const QByteArray path = m_folder + "mine.mp3";
    const QByteArray otherBytes = songBytes("Theirs", "B");
    QVERIFY(fixtures::writeBytes(path, songBytes("Mine", "A")));
    QVERIFY(fixtures::writeBytes(m_folder + "Other.mp3", otherBytes));

    const QString key = runDialog(path, [&] {
        m_dialog->tSongTitle->setText(QStringLiteral("Mine Edited"));
        m_dialog->tFileName->setText(typed);
        m_dialog->cmdApply->click();
    });

    // The key names the file as it is; the tag was still written.
    QCOMPARE(key, editor::EncodeRowKey(path));
    // Tag and name succeed or fail separately: a refused rename does not undo the new title.
    QCOMPARE(tagOf(path).Title, QStringLiteral("Mine Edited"));
    QCOMPARE(fixtures::readBytes(QFile::decodeName(m_folder + "Other.mp3")), otherBytes);
    QCOMPARE(m_home->person->messages.size(), 1);
    // The message gives the wanted name as typed but the existing one as it is on disk. For the
    // second row it reads "mine.mp3 could not be renamed to OTHER.mp3: its folder already holds
    // Other.mp3."
    QCOMPARE(m_home->person->messages[0].text,
             QStringLiteral("mine.mp3 could not be renamed to %1.mp3: its folder already holds "
                            "Other.mp3.")
                 .arg(typed));
    QCOMPARE(m_home->person->messages[0].style, int(host::vbExclamation));
    QCOMPARE(m_home->person->messages[0].title, QStringLiteral("Mp3 Editor"));
}

// The opposite case to a refused rename: here the tag cannot be written but the new name is still
// applied. Renaming needs write permission on the folder, not on the file, so mode 0444 does not
// stand in its way.
void TagDialogTest::readOnlyFileKeepsItsTagButIsRenamed() {
    const QByteArray path = m_folder + "locked.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("Locked", "A")));
    QVERIFY(::chmod(path.constData(), 0444) == 0);
    const QString key = runDialog(path, [&] {
        m_dialog->tSongTitle->setText(QStringLiteral("Changed"));
        m_dialog->tFileName->setText(QStringLiteral("unlocked"));
        m_dialog->cmdApply->click();
    });
    const QByteArray renamed = m_folder + "unlocked.mp3";
    QCOMPARE(key, editor::EncodeRowKey(renamed));
    QCOMPARE(tagOf(renamed).Title, QStringLiteral("Locked"));
    // The boxes, which the editor's row takes, say what the file holds.
    QCOMPARE(m_dialog->tSongTitle->text(), QStringLiteral("Locked"));
    QCOMPARE(m_dialog->tArtist->text(), QStringLiteral("A"));
    // The file is expected to be writable by its user after the rename, although chmod took that
    // right away above. Root passes in either case.
    QVERIFY(::access(renamed.constData(), W_OK) == 0 || ::geteuid() == 0);
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text,
             QStringLiteral("Could not write the tag of locked.mp3: it is read-only."));
}

// Imitates a full disk with a limit on file size, which needs no special file system. The limit
// applies to the whole process, so it is set as late as possible, just before Apply, and lifted
// before the checks.
void TagDialogTest::aFullDiskLeavesTheSongAndSaysSo() {
    const QByteArray path = m_folder + "full.mp3";
    const QByteArray bytes = songBytes("Old", "A");
    QVERIFY(fixtures::writeBytes(path, bytes));
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // write() reports an error that the dialog can handle.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    runDialog(path, [&] {
        m_dialog->tSongTitle->setText(QStringLiteral("New title"));
        // write() stops below the song's size, as on a full disk.
        struct rlimit small = old;
        // One byte less than the song, so no complete copy of it can be written. Only the soft
        // limit is lowered: the hard limit stays, which lets an ordinary user raise the soft one
        // again afterwards.
        small.rlim_cur = rlim_t(bytes.size() - 1);
        ::setrlimit(RLIMIT_FSIZE, &small);
        m_dialog->cmdApply->click();
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    QCOMPARE(fixtures::readBytes(path), bytes);
    // A single name in the folder also shows that no partly written file was left beside the song.
    QCOMPARE(fixtures::listNames(m_folder), QList<QByteArray>{"full.mp3"});
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text,
             QStringLiteral("Could not write the tag of full.mp3: the disk is full."));
    QCOMPARE(m_home->person->messages[0].style, int(host::vbExclamation));
    QCOMPARE(m_home->person->messages[0].title, QStringLiteral("Mp3 Editor"));
    // The boxes, which the editor's row takes, say what the file holds.
    QCOMPARE(m_dialog->tSongTitle->text(), QStringLiteral("Old"));
}

void TagDialogTest::theBoxesShowWhatTheFileHolds() {
    const QByteArray path = m_folder + "song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QString key = runDialog(path, [&] {
        // Characters the tag's code page lacks are written as "?".
        m_dialog->tSongTitle->setText(QStringLiteral("\u266B Song"));
        // The accented e exists in the tag's code page and survives, while the Japanese letter
        // after it does not. Each lost character becomes one "?", and the boxes must show the same
        // text as the tag once Apply is done.
        m_dialog->tArtist->setText(QStringLiteral("Caf\u00E9 \u3042"));
        m_dialog->cmdApply->click();
    });
    QCOMPARE(m_dialog->tSongTitle->text(), QStringLiteral("? Song"));
    QCOMPARE(m_dialog->tArtist->text(), QStringLiteral("Caf\u00E9 ?"));
    const c_ID3 tag = tagOf(editor::DecodeRowKey(key));
    QCOMPARE(tag.Title, QStringLiteral("? Song"));
    QCOMPARE(tag.Artist, QStringLiteral("Caf\u00E9 ?"));
    QVERIFY(m_home->person->messages.isEmpty());
}

void TagDialogTest::untouchedNameBoxKeepsTheName_data() {
    QTest::addColumn<QByteArray>("name");
    // Taking the name as a QByteArray matters: Qt Test turns a bare string literal into a QString,
    // which would not match the column's type.
    const auto row = [](const char* name, const QByteArray& file) { QTest::newRow(name) << file; };
    row("extension in capitals", "Upper.MP3");
    // The file holds a real song under this name, so it is accepted for its content, and no ".mp3"
    // is added to it.
    row("no .mp3 extension", "a.wav");
    row("dots in the name", "My.Song.v2.mp3");
    // This character and the backslash in the next row cannot be typed into the name box, yet a
    // file that already has them must keep them.
    row("question mark", "Who Are You?.mp3");
    row("backslash", "AC\\DC.mp3");
    // The byte 0xE9 followed by a dot is not valid UTF-8, so the name could be damaged by turning
    // it into a QString and back. The test therefore compares names as bytes.
    row("not utf-8", "Caf\xe9.mp3");
    row("percent", "100%.mp3");
    row("question mark, extension in capitals", "Who?.MP3");
    row("not utf-8, extension in capitals", "Caf\xe9.MP3");
    // Spaces at the ends are removed from a typed name, but must stay when the box was not
    // touched.
    row("spaces at the ends", " Intro .mp3");
}

// A rename here would lose the song from every other playlist that lists it.
void TagDialogTest::untouchedNameBoxKeepsTheName() {
    QFETCH(QByteArray, name);
    const QByteArray path = m_folder + name;
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QString key = runDialog(path, [&] {
        // Changes only a tag box, so Apply has something to write while the name box stays as the
        // dialog filled it.
        m_dialog->tArtist->setText(QStringLiteral("Edited"));
        m_dialog->cmdApply->click();
    });
    QCOMPARE(editor::DecodeRowKey(key), path);
    QCOMPARE(fixtures::listNames(m_folder), QList<QByteArray>{name});
    QCOMPARE(tagOf(path).Artist, QStringLiteral("Edited"));
    QVERIFY(m_home->person->messages.isEmpty());
}

void TagDialogTest::fileThatIsNoSongIsRefused_data() {
    QTest::addColumn<QByteArray>("name");
    // "<folder>" and "<missing>" are markers and not content: the test makes a directory for the
    // first and nothing at all for the second.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // the message after the path
    const QString notASong =
        QStringLiteral(" is not an MP3 song: its tag and name are left as they are.");
    QTest::newRow("text") << QByteArray("notes.txt") << QByteArray("Shopping: milk, eggs\n")
                          << notASong;
    QTest::newRow("text named .mp3")
        << QByteArray("lyrics.mp3") << QByteArray("These are the words of a song.\r\n").repeated(50)
        << notASong;
    QTest::newRow("empty") << QByteArray("empty.mp3") << QByteArray() << notASong;
    QTest::newRow("wav") << QByteArray("a.wav") << wavBytes() << notASong;
    QTest::newRow("noise") << QByteArray("noise.mp3") << fixtures::garbage(20000, 7) << notASong;
    QTest::newRow("folder") << QByteArray("folder.mp3") << QByteArray("<folder>") << notASong;
    // The system's own error text is put into the expected message, so the row also holds where
    // that text is in another language.
    QTest::newRow("missing") << QByteArray("gone.mp3") << QByteArray("<missing>")
                             << QStringLiteral(" could not be opened: %1.")
                                    .arg(QString::fromLocal8Bit(::strerror(ENOENT)));
}

// A playlist may send any file to the dialog; Apply on one would append a tag to it and give it
// a name ending in ".mp3". It is refused before the dialog shows.
void TagDialogTest::fileThatIsNoSongIsRefused() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const QByteArray path = m_folder + name;
    if (bytes == "<folder>") {
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
    } else if (bytes != "<missing>") {
        QVERIFY(fixtures::writeBytes(path, bytes));
    }
    const QList<QByteArray> before = fixtures::listNames(m_folder);

    // Should it show after all, Apply with the boxes untouched, as in the report.
    bool shown = false;
    QTimer apply;
    apply.setSingleShot(true);
    connect(&apply, &QTimer::timeout, m_dialog, [&] {
        shown = m_dialog->isVisible();
        m_dialog->cmdApply->click();
    });
    apply.start(0);
    const QString key = mEdit->Run(path);

    QVERIFY(!shown);
    QVERIFY(key.isEmpty());
    QVERIFY(m_dialog->Cancelled);
    QCOMPARE(fixtures::listNames(m_folder), before);
    if (bytes != "<folder>" && bytes != "<missing>") {
        QCOMPARE(fixtures::readBytes(path), bytes);
    }
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text, QFile::decodeName(path) + why);
    QCOMPARE(m_home->person->messages[0].style, int(host::vbExclamation));
    QCOMPARE(m_home->person->messages[0].title, QStringLiteral("Mp3 Editor"));
}

// The check made when the dialog opens is not enough, because the file can change before Apply.
// The callback puts a text in the song's place, and Apply must then neither tag nor rename it.
// Unlike a refusal at opening, the key is not empty but still names the path.
void TagDialogTest::songReplacedWhileTheDialogIsOpenIsNotRenamed() {
    const QByteArray path = m_folder + "song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QByteArray text = "now a text" + QByteArray(300, '.');
    const QString key = runDialog(path, [&] {
        QVERIFY(fixtures::writeBytes(path, text));
        m_dialog->tFileName->setText(QStringLiteral("renamed"));
        m_dialog->cmdApply->click();
    });
    QCOMPARE(key, editor::EncodeRowKey(path));
    QCOMPARE(fixtures::listNames(m_folder), QList<QByteArray>{"song.mp3"});
    QCOMPARE(fixtures::readBytes(path), text); // no tag either
    QVERIFY(!m_home->person->messages.isEmpty());
    // Looks at the last message only, leaving open whether others came before it.
    QCOMPARE(m_home->person->messages.last().text,
             QFile::decodeName(path) +
                 QStringLiteral(" is not an MP3 song: its tag and name are left as they are."));
}

void TagDialogTest::typingForbiddenCharactersHasNoEffect() {
    const QByteArray path = m_folder + "song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    QString shown;
    runDialog(path, [&] {
        m_dialog->tFileName->setFocus();
        // Puts the cursor at the end with nothing selected, so the keys add to "song" instead of
        // replacing it.
        m_dialog->tFileName->end(false);
        // Real key events are needed, as the point is what typing does; setText would not show
        // that. Of the eleven characters, the first eight are dropped and x, the double quote and
        // y remain.
        QTest::keyClicks(m_dialog->tFileName, QStringLiteral(":/*?|<>\\x\"y"));
        shown = m_dialog->tFileName->text();
        m_dialog->cmdCancel->click();
    });
    QCOMPARE(shown, QStringLiteral("songx\"y"));
}

// Each button works on what the one before it left. Get splits the file name at the hyphen and
// turns underscores into spaces, giving "the band" and "the song". Capital raises each word in the
// tag boxes but only the first letter of the file name, where an underscore does not start a new
// word. Remove then turns the name's underscores into spaces. Combine joins artist and title with
// a hyphen, so "A" with an empty title gives "A-".
void TagDialogTest::toolButtonsWorkOnTheirBoxes() {
    const QByteArray path = m_folder + "the_band-the_song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("", "")));
    QStringList after;
    runDialog(path, [&] {
        m_dialog->cmdGet->click();
        after << m_dialog->tArtist->text() << m_dialog->tSongTitle->text();
        m_dialog->cmdCapital->click();
        after << m_dialog->tArtist->text() << m_dialog->tSongTitle->text()
              << m_dialog->tFileName->text();
        m_dialog->cmdRemove->click();
        after << m_dialog->tFileName->text();
        m_dialog->tArtist->setText(QStringLiteral("A"));
        m_dialog->tSongTitle->setText(QString());
        m_dialog->cmdCombine->click();
        after << m_dialog->tFileName->text();
        m_dialog->cmdCancel->click();
    });
    QCOMPARE(after, (QStringList{"the band", "the song", "The Band", "The Song",
                                 "The_band-the_song", "The band-the song", "A-"}));
}

void TagDialogTest::combineWithNothingSaysSo() {
    const QByteArray path = m_folder + "name.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("", "")));
    QString nameAfter;
    runDialog(path, [&] {
        // An artist made up of spaces counts as empty, so there is nothing to combine and the name
        // box must stay as it was.
        m_dialog->tArtist->setText(QStringLiteral("  "));
        m_dialog->cmdCombine->click();
        nameAfter = m_dialog->tFileName->text();
        m_dialog->cmdCancel->click();
    });
    QCOMPARE(nameAfter, QStringLiteral("name"));
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text,
             QStringLiteral("No songtitle or artist to combine."));
    // Shown as information, not with the exclamation style used when a file could not be read,
    // written or renamed.
    QCOMPARE(m_home->person->messages[0].style, int(host::vbInformation));
    QCOMPARE(m_home->person->messages[0].title, QStringLiteral("Mp3 Editor"));
}

// Supplies main() with a QApplication, which the dialog's widgets need. The .moc include has to
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TagDialogTest)
#include "test_tag_dialog.moc"

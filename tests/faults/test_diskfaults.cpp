#include "FaultStage.h"
#include "FileCompare.h"
#include "GamePlay.h"
#include "ProcessRun.h"
#include "SaverTables.h"

#include "FileFixtures.h"
#include "Mp3Fixtures.h"
#include "ScreenFolder.h"
#include "ScriptedInteraction.h"
#include "games/HighScores.h"
#include "games/HighScoresWindow.h"
#include "games/MultipleChoiceGame.h"
#include "games/NameDialog.h"
#include "host/UserData.h"
#include "media/PlayedStore.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"
#include "tests/support/FormatFixtures.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <optional>

namespace {

// Filled by main before the test object exists; the helpers below take their folders from it.
faults::Stage gStage;

enum class Fault { FullDisk, ReadOnlyFolder, ReadOnlyFile };
enum class Save { Playlist, HighScores, Tag, GrowingTag, Flac, OggVorbis, Opus, M4a, Wav, Aiff };

// The song format of a tag save in a format beside MP3.
std::optional<fixtures::Format> formatOf(Save save) {
    switch (save) {
    case Save::Flac:
        return fixtures::Format::Flac;
    case Save::OggVorbis:
        return fixtures::Format::OggVorbis;
    case Save::Opus:
        return fixtures::Format::Opus;
    case Save::M4a:
        return fixtures::Format::M4a;
    case Save::Wav:
        return fixtures::Format::Wav;
    case Save::Aiff:
        return fixtures::Format::Aiff;
    default:
        return std::nullopt;
    }
}

QByteArray extensionOf(fixtures::Format format) {
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        if (info.format == format) {
            return info.extension;
        }
    }
    return {};
}

// What a save said: whether it reported a failure, and how.
struct Said {
    // For a tool run, an exit code other than 0; for high scores, at least one message shown.
    bool failed = false;
    QString how;
};

QByteArray fileName(Save save) {
    switch (save) {
    case Save::Playlist:
        return "Quick.m3u";
    case Save::HighScores:
        return "H1.dat";
    case Save::Tag:
        return "song.mp3";
    case Save::GrowingTag:
        return "large.mp3";
    default:
        return "song" + extensionOf(*formatOf(save));
    }
}

// One game of Normal Play by one player over the list LIST in FOLDER, chosen through the
// PlayList dialog: how many questions it asked, whether it ended the program, what it showed.
struct GameOutcome {
    int questions = 0;
    bool ended = false;
    QStringList shown;
};

GameOutcome playOneGame(const QByteArray& folder, const QString& list) {
    ScopedInteraction interaction;
    interaction->holdClock();
    interaction->openAnswers << host::FileSelection{QString::fromLocal8Bit(folder), {list}};
    ScriptedPlayer notes;
    media::SetAudio(std::make_unique<faults::RecordingPlayer>(notes));
    GameOutcome outcome;
    {
        faults::AutoPlayer person;
        c_gMulti game;
        game.Players = 1;
        game.Run();
        outcome.ended = game.ExitProgram;
        outcome.questions = person.questions;
    }
    media::ReleaseSharedObjects();
    for (const ScriptedInteraction::Shown& message : interaction->messages) {
        outcome.shown << message.text;
    }
    return outcome;
}

} // namespace

// addColumn and QFETCH need a metatype for the two enums, and the macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Save)

// Every save of a user's file on a full disk, into a read-only folder and over a read-only
// file: the old file stays as it was and the failure is shown, or the save is done whole
// where the program replaces read-only files (playlists and high scores); either way the
// program goes on, and its next save, with the fault gone, succeeds.
class DiskFaultTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aFailedSaveKeepsTheOldFileAndSaysSo_data();
    void aFailedSaveKeepsTheOldFileAndSaysSo();
    void aGameThatCannotWriteBackItsPlayedFlagsSaysSo_data();
    void aGameThatCannotWriteBackItsPlayedFlagsSaysSo();
    void aGameThatCannotKeepAPlsListsFlagsSaysSoAndLeavesTheList_data();
    void aGameThatCannotKeepAPlsListsFlagsSaysSoAndLeavesTheList();

private:
    // Puts the file of the save, as it was before, into the folder.
    void makeOld(Save save, const QByteArray& folder);
    Said run(Save save, const QByteArray& target);
    // Fills the disk to its last byte.
    void fillDisk();
    // Puts the fault in the way of the file in the folder, or takes it away again.
    void apply(Fault fault, const QByteArray& folder, const QByteArray& target);
    void undo(const QByteArray& folder, const QByteArray& target);

    QByteArray m_songs;   // the folder the playlist's scan reads, not on the small disk
    QString m_userFolder; // the user's data folder the other tests use
};

void DiskFaultTest::initTestCase() {
    QVERIFY2(gStage.refusal.isEmpty(), qPrintable(gStage.refusal.join(QStringLiteral("; "))));
    qInfo("running as uid %u; the full disk: %s", ::geteuid(), qPrintable(gStage.diskHow));
    m_songs = gStage.work + "/songs";
    m_userFolder = host::UserDataFolder();
    QVERIFY(QDir().mkpath(QString::fromLocal8Bit(m_songs)));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(fixtures::writeBytes(m_songs + "/song" + QByteArray::number(i) + ".mp3",
                                     fixtures::audioBytes(400) +
                                         fixtures::tagBlock("Title " + QByteArray::number(i))));
    }
    // One song of each other format, made once: their encoders do not all give the same
    // bytes twice. Outside the songs folder, which the playlist save scans.
    for (const fixtures::FormatInfo& info : fixtures::allFormats()) {
        if (fixtures::encoderInstalled(info.format)) {
            const QString made = fixtures::writeTune(
                QString::fromLocal8Bit(gStage.work + "/tune" + info.extension), info.format);
            QVERIFY2(made.isEmpty(), qPrintable(made));
        }
    }
}

void DiskFaultTest::makeOld(Save save, const QByteArray& folder) {
    const QByteArray path = folder + '/' + fileName(save);
    switch (save) {
    case Save::Playlist: {
        c_M3U list;
        list.AddNative(m_songs + "/song0.mp3");
        list.AddNative(m_songs + "/gone.mp3");
        QVERIFY(list.WriteFile(QString::fromLocal8Bit(path)));
        break;
    }
    case Save::HighScores:
        QVERIFY(fixtures::writeBytes(path, faults::SaverTable(false).ToBytes()));
        break;
    case Save::Tag: {
        fixtures::SongOptions options;
        options.seconds = 1;
        options.tag = fixtures::tag("Old title", "Old artist");
        QVERIFY(fixtures::writeBytes(path, fixtures::id3v2TagOfSize("Old title", 2048) +
                                               fixtures::steppedMp3(options)));
        break;
    }
    case Save::GrowingTag: {
        fixtures::SongOptions options;
        options.seconds = 40; // about 640 kB
        options.tag = fixtures::tag("Old title", "Old artist");
        QVERIFY(fixtures::writeBytes(path, fixtures::id3v2TagOfSize("Old title", 0) +
                                               fixtures::steppedMp3(options)));
        break;
    }
    default: {
        const fixtures::Format format = *formatOf(save);
        if (!fixtures::encoderInstalled(format)) {
            QSKIP("this format's encoder is not installed (scripts/install-deps.sh)");
        }
        QVERIFY(faults::CopyFile(gStage.work + "/tune" + extensionOf(format), path));
        break;
    }
    }
}

Said DiskFaultTest::run(Save save, const QByteArray& target) {
    const QByteArray tool = QUIZOTUNE_TOOL;
    QList<QByteArray> command;
    switch (save) {
    case Save::Playlist:
        command = {tool, "scan", m_songs, target};
        break;
    case Save::Tag:
    case Save::Flac:
    case Save::OggVorbis:
    case Save::Opus:
    case Save::M4a:
    case Save::Wav:
    case Save::Aiff:
        command = {tool, "settag", target, "--title", "New title", "--artist", "New artist"};
        break;
    case Save::GrowingTag:
        command = {tool, "settag", target, "--title", QByteArray(3000, 'T')};
        break;
    case Save::HighScores: {
        ScopedInteraction interaction;
        faults::EndOfGame person;
        c_hMulti table;
        table.FileName(QString::fromLocal8Bit(target));
        table.Check(50000);
        Said said;
        said.failed = !interaction->messages.isEmpty();
        for (const ScriptedInteraction::Shown& shown : interaction->messages) {
            said.how += shown.text + QLatin1Char(' ');
        }
        if (table.ExitProgram) {
            said.how += QStringLiteral("(and the program was to end)");
        }
        return said;
    }
    }
    const QByteArray output = gStage.work + "/tool-output.txt";
    const int exit = faults::Wait(faults::Start(command, output), 60000);
    Said said;
    said.failed = exit != 0;
    said.how = QStringLiteral("exit %1: %2")
                   .arg(exit)
                   .arg(QString::fromLocal8Bit(fixtures::readBytes(output)).trimmed());
    // A crash, a hang or a bad command line is no report of a failed save.
    if (said.failed && exit != 1) {
        said.how.prepend(QStringLiteral("NOT A REPORT "));
    }
    return said;
}

void DiskFaultTest::fillDisk() {
    const QByteArray filler = gStage.disk + "/filler";
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const QByteArray block(1 << 16, 'f');
    // A write that fails or falls short ends the inner loop, and the size is halved: 65536, 32768,
    // down to 1. If 5 bytes were left and larger writes were refused, the 4-byte and 1-byte writes
    // would take them.
    for (qsizetype chunk = block.size(); chunk > 0; chunk /= 2) {
        while (::write(fd, block.constData(), size_t(chunk)) == chunk) {
        }
    }
    ::close(fd);
    // Proves the disk full: a new file of one byte must not succeed. Creating it can still leave
    // an empty entry, hence the unlink.
    QVERIFY(!fixtures::writeBytes(gStage.disk + "/probe", "x"));
    ::unlink((gStage.disk + "/probe").constData());
}

void DiskFaultTest::apply(Fault fault, const QByteArray& folder, const QByteArray& target) {
    switch (fault) {
    case Fault::FullDisk:
        fillDisk();
        break;
    case Fault::ReadOnlyFolder:
        // Stops files from being created, renamed or removed in the folder. A file already there
        // can still be opened for writing, as its own mode decides that.
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
        break;
    case Fault::ReadOnlyFile:
        // Stops the file from being opened for writing, but not from being replaced by a rename,
        // which depends on the folder's mode.
        QVERIFY(::chmod(target.constData(), 0444) == 0);
        break;
    }
}

// Lifts all three faults whichever was applied. Results go unchecked because the filler, for one,
// exists only in the full-disk cases.
void DiskFaultTest::undo(const QByteArray& folder, const QByteArray& target) {
    ::unlink((gStage.disk + "/filler").constData());
    ::chmod(folder.constData(), 0755);
    ::chmod(target.constData(), 0644);
}

void DiskFaultTest::aFailedSaveKeepsTheOldFileAndSaysSo_data() {
    QTest::addColumn<Save>("save");
    QTest::addColumn<Fault>("fault");
    const QList<std::pair<const char*, Save>> saves = {
        {"playlist", Save::Playlist}, {"high scores", Save::HighScores},
        {"tag", Save::Tag},           {"growing tag", Save::GrowingTag},
        {"flac tag", Save::Flac},     {"ogg tag", Save::OggVorbis},
        {"opus tag", Save::Opus},     {"m4a tag", Save::M4a},
        {"wav tag", Save::Wav},       {"aiff tag", Save::Aiff}};
    const QList<std::pair<const char*, Fault>> faultList = {
        {"full disk", Fault::FullDisk},
        {"read-only folder", Fault::ReadOnlyFolder},
        {"read-only file", Fault::ReadOnlyFile}};
    for (const auto& [saveName, save] : saves) {
        for (const auto& [faultName, fault] : faultList) {
            QTest::addRow("%s, %s", saveName, faultName) << save << fault;
        }
    }
}

// First learns the old and new bytes in a healthy folder, then repeats the save under the fault
// and matches the target against both.
void DiskFaultTest::aFailedSaveKeepsTheOldFileAndSaysSo() {
    QFETCH(Save, save);
    QFETCH(Fault, fault);
    const bool onDisk = fault == Fault::FullDisk;
    const QByteArray folder = (onDisk ? gStage.disk : gStage.work) + "/case";
    const QByteArray healthy = gStage.work + "/healthy";
    // A failed check returns before the cleanup at the end, so a row first clears what the
    // previous one may have left; mkdir would fail on an existing folder.
    faults::RemoveTree(folder);
    faults::RemoveTree(healthy);
    ::unlink((gStage.disk + "/filler").constData());
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QVERIFY(::mkdir(healthy.constData(), 0755) == 0);
    const QByteArray target = folder + '/' + fileName(save);
    const QByteArray old = gStage.work + "/old";
    const QByteArray wanted = gStage.work + "/new";

    // The new file: what the same save writes where nothing is in the way.
    makeOld(save, healthy);
    const QByteArray healthyTarget = healthy + '/' + fileName(save);
    // Has to be copied now, because the next save overwrites the file.
    QVERIFY(faults::CopyFile(healthyTarget, old));
    const Said fine = run(save, healthyTarget);
    QVERIFY2(!fine.failed, qPrintable(fine.how));
    QVERIFY(faults::CopyFile(healthyTarget, wanted));
    // If both versions were equal, a kept file could not be told from a replaced one.
    QVERIFY(!faults::SameFiles(old, wanted));

    makeOld(save, folder);
    // The old copy came from the other folder; it can stand for this target only if both hold the
    // same bytes.
    QVERIFY(faults::SameFiles(target, old));
    apply(fault, folder, target);
    const Said said = run(save, target);
    // Comes before the checks, since one that fails returns at once and would leave the disk full
    // or the folder locked for the next row.
    undo(folder, target);

    // Playlists and high-score files replace a read-only file of theirs; songs never do.
    const bool replaces =
        fault == Fault::ReadOnlyFile && (save == Save::Playlist || save == Save::HighScores);
    if (replaces) {
        QVERIFY2(!said.failed, qPrintable(said.how));
        QVERIFY2(faults::SameFiles(target, wanted), "the read-only file was not replaced whole");
    } else {
        const QString found = faults::SameFiles(target, wanted)
                                  ? QStringLiteral("the new one")
                                  : QStringLiteral("neither old nor new");
        QVERIFY2(faults::SameFiles(target, old),
                 qPrintable(QStringLiteral("the old file was not kept: it is %1 (the save "
                                           "said: %2)")
                                .arg(found, said.how)));
        QVERIFY2(said.failed, "the failure was not shown");
        QVERIFY2(!said.how.startsWith(QStringLiteral("NOT A REPORT")), qPrintable(said.how));
        qInfo("shown: %s", qPrintable(said.how));
    }
    // Nothing of the failed write is left beside the file.
    QCOMPARE(QDir(QString::fromLocal8Bit(folder))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QString::fromLocal8Bit(fileName(save))});

    // The program goes on: the fault gone, the same save succeeds.
    if (!replaces) {
        // Starts from the kept old file and must reach the same bytes as the healthy save, so the
        // failed attempt left nothing in its way.
        const Said again = run(save, target);
        QVERIFY2(!again.failed, qPrintable(again.how));
        QVERIFY(faults::SameFiles(target, wanted));
    }
    faults::RemoveTree(folder);
}

void DiskFaultTest::aGameThatCannotWriteBackItsPlayedFlagsSaysSo_data() {
    QTest::addColumn<Fault>("fault");
    QTest::newRow("full disk") << Fault::FullDisk;
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder;
    QTest::newRow("read-only file") << Fault::ReadOnlyFile;
}

// A game writes the played flags back into its playlist when it ends.
void DiskFaultTest::aGameThatCannotWriteBackItsPlayedFlagsSaysSo() {
    QFETCH(Fault, fault);
    const QByteArray folder = (fault == Fault::FullDisk ? gStage.disk : gStage.work) + "/case";
    faults::RemoveTree(folder);
    ::unlink((gStage.disk + "/filler").constData());
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const QByteArray target = folder + "/Game.m3u";
    c_M3U list;
    for (int i = 0; i < 12; ++i) {
        const QString song = QString::fromLocal8Bit(m_songs) + QStringLiteral("/game%1.mp3").arg(i);
        if (!QFile::exists(song)) {
            fixtures::SongOptions options;
            options.seconds = 1;
            options.tag = fixtures::tag("Game title " + QByteArray::number(i));
            QVERIFY(fixtures::writeMp3(song, options));
        }
        list.Add(song);
    }
    QVERIFY(list.WriteFile(QString::fromLocal8Bit(target)));
    const QByteArray old = gStage.work + "/old";
    QVERIFY(faults::CopyFile(target, old));

    apply(fault, folder, target);
    const GameOutcome game = playOneGame(folder, QStringLiteral("Game.m3u"));
    undo(folder, target);
    QVERIFY(!game.ended);
    QCOMPARE(game.questions, 6);

    QStringList shown;
    for (const QString& text : game.shown) {
        shown << text.simplified();
    }
    if (fault == Fault::ReadOnlyFile) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char(' '))));
        c_M3U after;
        QVERIFY(after.ReadFile(QString::fromLocal8Bit(target)));
        after.ForgetFileName();
        QCOMPARE(after.Count(), 12);
        int played = 0;
        for (int i = 0; i < after.Count(); ++i) {
            played += after.Played(i);
        }
        QCOMPARE(played, 6);
    } else {
        QVERIFY2(faults::SameFiles(target, old), "the old playlist was not kept");
        QVERIFY2(!shown.isEmpty(), "the failed write-back was not shown");
        qInfo("shown: %s", qPrintable(shown.join(QLatin1Char(' '))));
    }
    faults::RemoveTree(folder);
}

void DiskFaultTest::aGameThatCannotKeepAPlsListsFlagsSaysSoAndLeavesTheList_data() {
    QTest::addColumn<Fault>("fault");
    QTest::newRow("full disk") << Fault::FullDisk;
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder;
}

// Another program's list is never written; where its flags cannot be kept, the game says so.
void DiskFaultTest::aGameThatCannotKeepAPlsListsFlagsSaysSoAndLeavesTheList() {
    QFETCH(Fault, fault);
    const QByteArray folder = (fault == Fault::FullDisk ? gStage.disk : gStage.work) + "/case";
    faults::RemoveTree(folder);
    ::unlink((gStage.disk + "/filler").constData());
    const QByteArray store = folder + "/data/Played";
    QVERIFY(QDir().mkpath(QString::fromLocal8Bit(store)));
    QByteArray pls = "[playlist]\n";
    for (int i = 0; i < 12; ++i) {
        const QByteArray song = m_songs + "/game" + QByteArray::number(i) + ".mp3";
        if (!QFile::exists(QString::fromLocal8Bit(song))) {
            fixtures::SongOptions options;
            options.seconds = 1;
            options.tag = fixtures::tag("Game title " + QByteArray::number(i));
            QVERIFY(fixtures::writeMp3(QString::fromLocal8Bit(song), options));
        }
        pls += "File" + QByteArray::number(i + 1) + "=file://" + song + "\nTitle" +
               QByteArray::number(i + 1) + "=Not shown\n";
    }
    pls += "NumberOfEntries=12\nVersion=2\n";
    const QByteArray target = folder + "/Game.pls";
    QVERIFY(fixtures::writeBytes(target, pls));

    apply(fault, store, target);
    host::SetUserDataFolder(QString::fromLocal8Bit(folder + "/data"));
    const GameOutcome game = playOneGame(folder, QStringLiteral("Game.pls"));
    const QString storeFile = QFile::decodeName(
        media::PlayedStoreFile(media::PlayedStoreFolder(), QString::fromLocal8Bit(target)));
    host::SetUserDataFolder(m_userFolder);
    undo(store, target);
    QVERIFY(!game.ended);
    QCOMPARE(game.questions, 6);

    // On the full disk the high scores, in the same folder, cannot be saved either.
    const QStringList& shown = game.shown;
    const QString said = "Error Writing Playlist file:" + storeFile + ":\r\n";
    QCOMPARE(
        shown.count(said + (fault == Fault::FullDisk ? "the disk is full" : "permission denied")),
        1);
    QCOMPARE(shown.size(), fault == Fault::FullDisk ? 2 : 1);
    qInfo("shown: %s", qPrintable(shown.join(QLatin1Char(' ')).simplified()));
    QCOMPARE(fixtures::readBytes(target), pls);
    QCOMPARE(QDir(QString::fromLocal8Bit(store))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(QString::fromLocal8Bit(folder))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"Game.pls", "data"}));
    faults::RemoveTree(folder);
}

int main(int argc, char** argv) {
    // 8 << 20 is 8388608 bytes, or 8 MiB, the size asked for the small disk.
    gStage = faults::PrepareStage("diskfaults", qint64(8) << 20);
    QApplication app(argc, argv);
    ScreenFolder program{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
    DiskFaultTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    media::ReleaseSharedObjects();
    // After a failure the work folder stays, with the old and new copies in it for a look.
    if (failures == 0) {
        faults::RemoveTree(gStage.work);
    }
    return failures;
}

#include "test_diskfaults.moc"

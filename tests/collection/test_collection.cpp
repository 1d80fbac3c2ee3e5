#include "MessyCollection.h"

#include "../games/GameDriver.h"
#include "../games/GameFixture.h"
#include "../support/FileFixtures.h"
#include "../support/ScreenFolder.h"
#include "../support/ScriptedInteraction.h"
#include "../support/ScriptedPlayer.h"
#include "chooser/QuickPlayTexts.h"
#include "editor/EditorScreen.h"
#include "editor/EditorWindow.h"
#include "editor/RowKey.h"
#include "editor/TagDialog.h"
#include "games/BettingGame.h"
#include "games/MultipleChoiceGame.h"
#include "host/LoadingNotice.h"
#include "media/Id3Tag.h"
#include "media/Playlist.h"
#include "media/SharedObjects.h"
#include "media/SongPath.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The song library, the editor and both games tried on a music collection as people have
// one: the counts, the titles shown, the files left alone, and nothing stuck.
class CollectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt runs the slots in the order declared here. The editor test rewrites two titles on disk
    // without updating m_made, so the tests that compare titles with m_made have to come before
    // it.
    void toolCountsAndTitlesEveryFile();
    void gamesOnQuickPlayOfTheCollection_data();
    void gamesOnQuickPlayOfTheCollection();
    void editorAddsEditsSavesAndLoads();
    void songsThatDoNotOpenAreNotAsked_data();
    void songsThatDoNotOpenAreNotAsked();
    void aCopyOfTheSongIsNeverItsWrongAnswer();
    void aLongTitleEndsWithinItsButton();

private:
    struct Run {
        // Stays at -1 when the tool did not start, crashed or ran out of time, so it matches
        // neither exit code the tests expect.
        int exitCode = -1;
        QByteArray out;
    };
    static Run tool(const QStringList& arguments);
    QByteArray path(const QByteArray& relative) const { return m_made.path(relative); }
    QString titleOf(const QByteArray& path) const;
    // With QUIZOTUNE_SHOT_DIR set, saves a screen there to be looked at.
    static void saveShot(const QImage& shot, const QString& name) {
        const QString folder = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR");
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            // A failed QVERIFY leaves only this function; the test is marked as failed but its
            // caller goes on.
            QVERIFY(shot.save(folder + QLatin1Char('/') + name));
        }
    }
    // Every file's bytes, by path, to tell what a run changed.
    QHash<QByteArray, QByteArray> snapshot() const;

    QTemporaryDir m_dir;
    collection::Collection m_made;
};

// Waits at most 30 seconds, so a scan caught in the link loop shows up as a failed run and not as
// a test that hangs. Only standard output is kept.
CollectionTest::Run CollectionTest::tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUIZOTUNE_TOOL), arguments);
    Run run;
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
    }
    return run;
}

void CollectionTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The collection gets a folder of its own, so that scan.m3u can be written beside it without
    // becoming part of what is scanned.
    const QByteArray root = QFile::encodeName(m_dir.path()) + "/Music";
    QVERIFY(::mkdir(root.constData(), 0755) == 0);
    QVERIFY(collection::make(root, m_made));
    if (!m_made.permissionsBite) {
        qInfo("running as root: locked files read as any other");
    }
}

void CollectionTest::cleanupTestCase() {
    // The locks have to go first, or the closed folder could not be emptied.
    collection::unlock(m_made);
    fixtures::removeTree(QFile::encodeName(m_dir.path()));
}

QString CollectionTest::titleOf(const QByteArray& songPath) const {
    // Cuts the root and the slash after it: with the root /tmp/x/Music, 12 characters long,
    // mid(13) turns /tmp/x/Music/Clean/01 Plain.mp3 into Clean/01 Plain.mp3.
    const QByteArray relative = songPath.mid(m_made.root.size() + 1);
    const collection::Song* song = m_made.song(relative);
    // An unknown path gives a text that equals no title, so the comparison fails and names the
    // path.
    return song ? song->title
                : QStringLiteral("<not in the collection: %1>").arg(QString(relative));
}

// Covers the files that have an entry in songs. A file newly created in the tree would not show up
// here, and the playlist is compared separately.
QHash<QByteArray, QByteArray> CollectionTest::snapshot() const {
    QHash<QByteArray, QByteArray> files;
    for (const collection::Song& song : m_made.songs) {
        files.insert(song.path, fixtures::readBytes(path(song.path)));
    }
    return files;
}

void CollectionTest::toolCountsAndTitlesEveryFile() {
    const QString playlist = m_dir.filePath(QStringLiteral("scan.m3u"));
    const Run scan = tool({QStringLiteral("scan"), QFile::decodeName(m_made.root), playlist});
    QCOMPARE(scan.exitCode, 0);
    // The line feed is part of the comparison; without it an expected count of 4 would also accept
    // 40. Songs reached a second time through the looping links would raise the count and fail
    // here.
    QVERIFY2(scan.out.startsWith("songs\t" + QByteArray::number(m_made.listedCount()) + "\n"),
             scan.out.constData());

    c_M3U listed;
    QVERIFY(listed.ReadFile(playlist));
    listed.ForgetFileName();
    QSet<QByteArray> paths;
    for (int i = 0; i < listed.Count(); ++i) {
        paths.insert(listed.NativeFileName(i));
    }
    for (const collection::Song& song : m_made.songs) {
        // Checks both directions: a listed song must be in the playlist, and one that is not
        // listed must be absent.
        QVERIFY2(paths.contains(path(song.path)) == song.listed, song.path.constData());
    }

    // The title each file shows, as the games and the editor take it.
    for (const collection::Song& song : m_made.songs) {
        // QProcess hands arguments on as UTF-8: a name that is not cannot be passed.
        if (!song.listed || !QUtf8StringView(song.path).isValidUtf8()) {
            continue;
        }
        const Run tags = tool({QStringLiteral("tags"), QFile::decodeName(path(song.path))});
        // The scan lists this file by its name, but reading its tags takes permission to open it.
        if (m_made.permissionsBite && song.path == "Locked/Unreadable.mp3") {
            QCOMPARE(tags.exitCode, 1); // said on standard error
            QCOMPARE(tags.out, QByteArray());
            continue;
        }
        // The title is the eighth of nine fields. trimmed() also strips tabs at the end, so an
        // empty last field would make the count fall short.
        const QList<QByteArray> fields = tags.out.trimmed().split('\t');
        QVERIFY2(fields.size() == 9, tags.out.constData());
        QCOMPARE(QString::fromUtf8(fields[7]), song.title);
    }

    // Every song that opens has a length; what is no song says -1.
    for (const collection::Song& song : m_made.songs) {
        if (!song.listed || !QUtf8StringView(song.path).isValidUtf8()) {
            continue;
        }
        const Run probe = tool({QStringLiteral("probe"), media::PathText(path(song.path))});
        const double seconds = probe.out.trimmed().split('\t').last().toDouble();
        QVERIFY2(song.playable ? seconds > 1.0 : seconds == -1.0, song.path.constData());
    }
}

void CollectionTest::gamesOnQuickPlayOfTheCollection_data() {
    QTest::addColumn<bool>("betting");
    QTest::newRow("multiple choice") << false;
    QTest::newRow("betting") << true;
}

void CollectionTest::gamesOnQuickPlayOfTheCollection() {
    QFETCH(bool, betting);
    ScreenFolder folder{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
    QVERIFY(folder.complete());
    ScopedInteraction interaction;
    interaction->holdClock();
    auto scripted = std::make_unique<ScriptedPlayer>();
    ScriptedPlayer& player = *scripted;
    for (const collection::Song& song : m_made.songs) {
        if (!song.playable) {
            player.unplayable.append(path(song.path));
        }
    }
    player.defaultLength = 3.0;
    // The player goes with the shared objects; what is checked after is copied first.
    const QList<QByteArray> unplayable = player.unplayable;
    media::SetAudio(std::move(scripted));
    const auto before = snapshot();

    GameDriver d(*interaction, player, [this](const QByteArray& p) { return titleOf(p); });
    d.quickPlay(QFile::decodeName(m_made.root));
    QList<QStringList> choices;
    QList<QByteArray> asked;
    for (int round = 0; round < 6; ++round) {
        if (betting) {
            d.bet(round % 4 + 1);
        }
        d.play();
        d.custom(
            "read the choices",
            [](f_Multi& w) {
                return GameDriver::shown(w.PChoice1) &&
                       w.ShownTexts().contains(QStringLiteral("What is the Title of this Song?"));
            },
            [&](f_Multi& w) {
                QStringList shown;
                for (int k = 1; k <= 4; ++k) {
                    shown << w.ChoiceArea(k)->accessibleName();
                }
                choices << shown;
                asked << player.opened.last();
            });
        d.answer(GameDriver::Answer::Right, 500);
        d.cont();
    }
    d.scores(), d.name(QStringLiteral("Messy")), d.scores();
    {
        std::unique_ptr<games::QuizGame> game;
        if (betting) {
            game = std::make_unique<c_gBet>();
        } else {
            game = std::make_unique<c_gMulti>();
        }
        game->Players = 1;
        game->Run();
        QVERIFY2(d.finished(), qPrintable(d.pending()));
        QVERIFY(!game->ExitProgram);
    }
    media::ReleaseSharedObjects();
    host::ReleaseLoadNotice();

    // QuickPlay listed every song; the missing titles were asked about once.
    c_M3U quick;
    QVERIFY(quick.ReadFile(folder.file(QStringLiteral("PlayList/Quick.m3u"))));
    quick.ForgetFileName();
    QCOMPARE(quick.Count(), m_made.listedCount());
    QCOMPARE(interaction->messages.size(), 1);
    QCOMPARE(interaction->messages[0].text, media::quickplay::MissingTitlesWarning());

    QCOMPARE(choices.size(), 6);
    for (int q = 0; q < choices.size(); ++q) {
        const QString message = QStringLiteral("question %1 on %2: %3")
                                    .arg(q + 1)
                                    .arg(QString::fromUtf8(asked[q]))
                                    .arg(choices[q].join(QStringLiteral(" | ")));
        // Every question is on a song that plays, and offers its title once among four.
        QVERIFY2(!unplayable.contains(asked[q]), qPrintable(message));
        QVERIFY2(choices[q].count(titleOf(asked[q])) == 1, qPrintable(message));
        QVERIFY2(QSet<QString>(choices[q].begin(), choices[q].end()).size() == 4,
                 qPrintable(message));
        for (const QString& choice : choices[q]) {
            QVERIFY2(!choice.trimmed().isEmpty() && !choice.contains(QChar::ReplacementCharacter),
                     qPrintable(message));
        }
    }
    QCOMPARE(d.results.size(), 6);
    for (const QStringList& result : d.results) {
        QCOMPARE(result.first(), QStringLiteral("You are Correct!"));
    }
    QCOMPARE(snapshot(), before); // a game never changes a song
    const QString game = betting ? QStringLiteral("betting") : QStringLiteral("multi");
    for (int q = 0; q < d.questionShots.size(); ++q) {
        saveShot(d.questionShots[q], QStringLiteral("%1-question%2.png").arg(game).arg(q + 1));
    }
}

void CollectionTest::editorAddsEditsSavesAndLoads() {
    ScreenFolder folder{QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR)};
    QVERIFY(folder.complete());
    ScopedInteraction person;
    media::SetAudio(std::make_unique<ScriptedPlayer>());
    auto before = snapshot();
    auto editor = std::make_unique<c_Editor>();
    editor->Frm().show();
    // The answer is queued before the click, because the folder is asked for while the click is
    // being handled.
    person->folderAnswers.enqueue(QFile::decodeName(m_made.root));
    editor->bAddDir_Clicked();
    c_PicList& list = editor->List();
    const auto rows = [&list] {
        QStringList texts;
        for (int i = 0; i < list.LineCount(); ++i) {
            texts << list.LineText(i);
        }
        return texts;
    };

    // Every song QuickPlay would list, and only those: a row the playlist cannot hold would be
    // lost on saving.
    QSet<QByteArray> listed;
    for (int i = 0; i < list.LineCount(); ++i) {
        // The key is turned back into the path's bytes, so that names which are not UTF-8 compare
        // exactly.
        listed.insert(editor::DecodeRowKey(list.LineKey(i)));
    }
    QSet<QByteArray> expected;
    for (const collection::Song& song : m_made.songs) {
        if (song.listed) {
            expected.insert(path(song.path));
        }
    }
    QCOMPARE(listed, expected);
    // A set hides duplicates, so the number of rows is compared as well.
    QCOMPARE(list.LineCount(), m_made.listedCount());
    saveShot(editor->Frm().grab().toImage(), QStringLiteral("editor-list.png"));

    // Edits: a song with a cover picture in its ID3v2 tag, a file too short to take a tag, a
    // name that is not UTF-8.
    const auto edit = [&](const QByteArray& relative, const QString& title) {
        for (int i = 0; i < list.LineCount(); ++i) {
            if (editor::DecodeRowKey(list.LineKey(i)) == path(relative)) {
                list.SetLineSelectedNum(i);
            }
        }
        f_Edit& dialog = editor->TagDialog();
        // The dialog is filled in by a timer because bEdit_Clicked() does not return until the
        // dialog is done. The timer fires once the dialog's event loop runs.
        QTimer::singleShot(0, &dialog, [&dialog, title] {
            dialog.tSongTitle->setText(title);
            dialog.cmdApply->click();
        });
        editor->bEdit_Clicked();
        // Row fields are separated by backslashes and the title is the second one: section 1 of
        // "a\b\c" is "b".
        return list.LineText(list.LineSelectedNum()).section(u'\\', 1, 1);
    };
    QCOMPARE(edit("Tagged/Cover.mp3", QStringLiteral("New Cover Title")),
             QStringLiteral("New Cover Title"));
    QCOMPARE(edit("Odd/Caf\xE9 Latin-1 Name.mp3", QStringLiteral("Caf\u00E9")),
             QStringLiteral("Caf\u00E9"));

    // The row shows what the file holds, not what could not be written.
    QCOMPARE(edit("Damaged/Empty.mp3", QStringLiteral("Never Written")), QString());

    c_ID3 tag;
    QVERIFY(tag.GetIdTagNative(path("Tagged/Cover.mp3")));
    QCOMPARE(tag.Title, QStringLiteral("New Cover Title"));
    const QByteArray cover = fixtures::readBytes(path("Tagged/Cover.mp3"));
    const QByteArray coverBefore = before.value("Tagged/Cover.mp3");
    QCOMPARE(cover.size(), coverBefore.size() + 128); // the ID3v1 tag, appended
    // The picture is kept whole, and the tag's padding took the longer title: no audio byte
    // moved.
    const auto pictureOf = [](const QByteArray& file) {
        // From the frame's name on: 10 bytes of frame header, 14 bytes of picture fields and the
        // 300 KB of picture data, which gives the 24 added here.
        return file.mid(file.indexOf("APIC"), 300 * 1024 + 24);
    };
    QCOMPARE(pictureOf(cover), pictureOf(coverBefore));
    // An ID3v2 size uses 7 bits of each byte and leaves out the tag's own 10-byte header. Size
    // bytes 0, 18, 112 and 47 make 309295, so the audio would start at 309305.
    const qsizetype tagEnd = 10 + (int(coverBefore[6]) << 21 | int(coverBefore[7]) << 14 |
                                   int(coverBefore[8]) << 7 | int(coverBefore[9]));
    // Compares from the end of the old tag to the end of the old file, which leaves out the 128
    // new bytes. It holds only if the rewritten tag kept its size.
    QCOMPARE(cover.mid(tagEnd, coverBefore.size() - tagEnd), coverBefore.mid(tagEnd));
    QVERIFY(tag.GetIdTagNative(path("Odd/Caf\xE9 Latin-1 Name.mp3")));
    QCOMPARE(tag.Title, QStringLiteral("Caf\u00E9"));
    QCOMPARE(fixtures::readBytes(path("Damaged/Empty.mp3")), QByteArray());
    auto after = snapshot();
    for (const QByteArray& edited :
         {QByteArray("Tagged/Cover.mp3"), QByteArray("Odd/Caf\xE9 Latin-1 Name.mp3")}) {
        // The two files meant to change are taken out of both snapshots, so that the rest can be
        // compared at once.
        before.remove(edited);
        after.remove(edited);
    }
    QCOMPARE(after, before); // nothing else changed

    // Save, and load into a new editor: the same rows.
    const QStringList saved = rows();
    const QString playlist = folder.file(QStringLiteral("PlayList/Messy.m3u"));
    person->saveAnswers.enqueue(playlist);
    editor->bSave_Clicked();
    c_M3U written;
    QVERIFY(written.ReadFile(playlist));
    written.ForgetFileName();
    QCOMPARE(written.Count(), m_made.listedCount());
    // This destroys the first editor, and with it the list that the list reference and rows() look
    // at. From here on rows are read through editor->List().
    editor = std::make_unique<c_Editor>();
    editor->Frm().show();
    person->openAnswers.enqueue({folder.file(QStringLiteral("PlayList")), {"Messy.m3u"}});
    editor->bLoad_Clicked();
    QCOMPARE(editor->List().LineCount(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        QCOMPARE(editor->List().LineText(i), saved[i]);
    }

    // Another program's playlist: a byte order mark, CR LF and LF, a song named relative to
    // the playlist's folder, one that is gone. Loading it only reads it.
    const QByteArray other = fixtures::readBytes(path(m_made.playlist));
    person->openAnswers.enqueue(
        {QFile::decodeName(m_made.root), {QFile::decodeName(m_made.playlist)}});
    editor->bLoad_Clicked();
    QStringList titles;
    for (int i = 0; i < editor->List().LineCount(); ++i) {
        titles << editor->List().LineText(i).section(u'\\', 1, 1);
    }
    // The load replaces the rows that were there. The last two titles are empty for different
    // reasons: one file does not exist, the other has no tag, and a row does not fall back to the
    // file name as the games do.
    QCOMPARE(titles, (QStringList{"Plain Song", QStringLiteral("Four – UTF-8 €"), "", ""}));
    QCOMPARE(fixtures::readBytes(path(m_made.playlist)), other);
    // Saved elsewhere, it still names the songs.
    const QString copy = folder.file(QStringLiteral("PlayList/Copy.m3u"));
    person->saveAnswers.enqueue(copy);
    editor->bSave_Clicked();
    c_M3U copied;
    QVERIFY(copied.ReadFile(copy));
    copied.ForgetFileName();
    // The copy lies in another folder, where the relative name would lead nowhere, so it has to
    // name the song by its full path.
    QCOMPARE(copied.NativeFileName(0), path("Clean/01 Plain.mp3"));
    // The editor goes before the shared objects, as the games do in the other test.
    editor.reset();
    media::ReleaseSharedObjects();
}

void CollectionTest::songsThatDoNotOpenAreNotAsked_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("unplayable"); // the first ones
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("asked"); // questions before the game ends
    QTest::addColumn<QString>("message");
    const QString tooFew =
        QStringLiteral("Quizotune requires at least 10 songs that play in a playlist; %1.");
    // With 11 songs and 10 broken, one question can be asked before the songs run out; the message
    // then uses the singular.
    QTest::newRow("ten broken, one plays")
        << 11 << 10 << 1 << 1 << tooFew.arg("only 1 of this playlist's songs plays");
    QTest::newRow("half play") << 10 << 5 << 1 << 5
                               << tooFew.arg("only 5 of this playlist's songs play");
    // Without a playable song the game ends before any question, so the test queues no score
    // screens.
    QTest::newRow("none plays") << 10 << 10 << 1 << 0
                                << tooFew.arg("none of this playlist's songs plays");
    // Ten of the 12 songs play and two players get six questions each, so the 11th and 12th
    // question need songs that were asked before. No message is expected.
    QTest::newRow("ten play: the list starts over for two players") << 12 << 2 << 2 << 12 << "";
}

void CollectionTest::songsThatDoNotOpenAreNotAsked() {
    QFETCH(int, songs);
    QFETCH(int, unplayable);
    QFETCH(int, players);
    QFETCH(int, asked);
    QFETCH(QString, message);
    fixture::GameStage stage;
    const QString playlist = stage.folder.makePlaylist(songs);
    const QByteArray listBefore = fixtures::readBytes(playlist);
    for (int i = 0; i < unplayable; ++i) {
        stage.player->unplayable.append(QFile::encodeName(stage.folder.song(i)));
    }
    // A song's number is what follows the first four characters of its file name, and the expected
    // title is derived from it.
    GameDriver d(*stage.interaction, *stage.player, [](const QByteArray& path) {
        const QString name = QFileInfo(QFile::decodeName(path)).completeBaseName();
        return fixture::GameFolder::title(name.mid(4).toInt());
    });
    QList<QByteArray> questions;
    d.choosePlaylist(playlist);
    for (int question = 0; question < asked; ++question) {
        // The song is already open when the play button shows, so it is noted before play is
        // pressed.
        d.custom(
            "note the song", [](f_Multi& w) { return GameDriver::shown(w.pPlay); },
            [&](f_Multi&) { questions << stage.player->opened.last(); });
        d.play(), d.answer(GameDriver::Answer::Wrong, 1000), d.cont();
    }
    if (asked > 0) {
        d.scores(), d.scores(); // the final scores, then the table (no score to enter)
    }
    // Starts as true so that the check below passes only if the game ran and was not left early.
    // The value is copied out because the game ends with the block.
    bool closed = true;
    {
        c_gMulti game;
        game.Players = qint16(players);
        game.Run();
        QVERIFY2(d.finished(), qPrintable(d.pending()));
        closed = game.ExitProgram;
    }
    QVERIFY(!closed);
    QCOMPARE(questions.size(), asked);
    QCOMPARE(d.results.size(), asked);
    for (const QByteArray& song : questions) {
        QVERIFY2(!stage.player->unplayable.contains(song), song.constData());
    }
    // Every song that plays is asked before any is asked again.
    const int playable = songs - unplayable;
    // With 10 playable songs and 12 questions the first 10 must differ; with no question at all
    // this is 0 and the comparison still holds.
    const qsizetype firstRound = std::min<qsizetype>(playable, questions.size());
    QCOMPARE(QSet<QByteArray>(questions.begin(), questions.begin() + firstRound).size(),
             firstRound);
    QCOMPARE(stage.interaction->messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(stage.interaction->messages[0].text, message);
        QCOMPARE(stage.interaction->messages[0].style, int(host::vbInformation));
    }
    if (asked == 0) {
        QCOMPARE(fixtures::readBytes(playlist), listBefore); // nothing asked, nothing written
    }
}

void CollectionTest::aCopyOfTheSongIsNeverItsWrongAnswer() {
    // Half the list is one song copied under other names, as collections have them.
    fixture::GameStage stage;
    c_M3U list;
    for (int i = 0; i < 12; ++i) {
        const QString title = i < 6 ? QStringLiteral("Same Song") : fixture::GameFolder::title(i);
        QVERIFY(
            fixtures::writeBytes(stage.folder.song(i),
                                 fixtures::audioBytes(600) + fixtures::tagBlock(title.toLatin1())));
        list.Add(stage.folder.song(i));
    }
    const QString playlist = stage.folder.file(QStringLiteral("PlayList/Copies.m3u"));
    QVERIFY(list.WriteFile(playlist));
    GameDriver d(*stage.interaction, *stage.player, [](const QByteArray& path) {
        const int i = QFileInfo(QFile::decodeName(path)).completeBaseName().mid(4).toInt();
        return i < 6 ? QStringLiteral("Same Song") : fixture::GameFolder::title(i);
    });
    QList<QStringList> choices;
    d.choosePlaylist(playlist);
    for (int round = 0; round < 6; ++round) {
        d.play();
        d.custom(
            "read the choices", [](f_Multi& w) { return GameDriver::shown(w.PChoice1); },
            [&](f_Multi& w) {
                QStringList shown;
                for (int k = 1; k <= 4; ++k) {
                    shown << w.ChoiceArea(k)->accessibleName();
                }
                choices << shown;
            });
        d.answer(GameDriver::Answer::Right, 1000), d.cont();
    }
    d.scores(), d.name(QStringLiteral("Ann")), d.scores();
    {
        c_gMulti game;
        game.Players = 1;
        game.Run();
        QVERIFY2(d.finished(), qPrintable(d.pending()));
    }
    QCOMPARE(choices.size(), 6);
    for (const QStringList& shown : choices) {
        QVERIFY2(QSet<QString>(shown.begin(), shown.end()).size() == 4,
                 qPrintable(shown.join(QStringLiteral(" | "))));
    }
}

void CollectionTest::aLongTitleEndsWithinItsButton() {
    // ID3v2 titles have no length limit; live and classical recordings have long ones.
    const auto titleOf = [](int i) {
        return QStringLiteral("Symphony No. %1 in C minor, Op. 67: I. Allegro con brio (Live at "
                              "the Royal Albert Hall, 1962)")
            .arg(i);
    };
    fixture::GameStage stage;
    c_M3U list;
    for (int i = 0; i < 10; ++i) {
        QVERIFY(fixtures::writeBytes(
            stage.folder.song(i),
            fixtures::id3v2Tag(
                3, fixtures::id3v2Frame(3, "TIT2", fixtures::id3v2Text(0, titleOf(i)))) +
                fixtures::audioBytes(600)));
        list.Add(stage.folder.song(i));
    }
    const QString playlist = stage.folder.file(QStringLiteral("PlayList/Long.m3u"));
    QVERIFY(list.WriteFile(playlist));
    GameDriver d(*stage.interaction, *stage.player, [&titleOf](const QByteArray& path) {
        return titleOf(QFileInfo(QFile::decodeName(path)).completeBaseName().mid(4).toInt());
    });
    QList<QImage> buttons;
    QStringList names;
    d.choosePlaylist(playlist);
    d.play();
    d.custom(
        "look at the buttons", [](f_Multi& w) { return GameDriver::shown(w.PChoice1); },
        [&](f_Multi& w) {
            for (int k = 1; k <= 4; ++k) {
                buttons << w.ChoiceArea(k)->Image().copy();
                names << w.ChoiceArea(k)->accessibleName();
            }
            saveShot(w.grab().toImage(), QStringLiteral("long-titles.png"));
        });
    d.answer(GameDriver::Answer::Wrong, 1000);
    d.cont();
    d.closeAt(GameDriver::Wait::Play);
    {
        c_gMulti game;
        game.Players = 1;
        game.Run();
        QVERIFY2(d.finished(), qPrintable(d.pending()));
    }
    // The wrong-answer screen gives the right title whole, within the window.
    const QImage& result = d.resultShots[0];
    saveShot(result, QStringLiteral("long-title-wrong-answer.png"));
    const QString asked = QFile::decodeName(stage.player->opened.first());
    QCOMPARE(d.results[0].last(), titleOf(QFileInfo(asked).completeBaseName().mid(4).toInt()));
    int greenAtTheEdges = 0;
    for (int y = 340; y < 440; ++y) {
        for (int x : {0, 1, result.width() - 2, result.width() - 1}) {
            const QColor c = result.pixelColor(x, y);
            greenAtTheEdges += c.green() > 200 && c.red() < 100 && c.blue() < 100 ? 1 : 0;
        }
    }
    QCOMPARE(greenAtTheEdges, 0);
    QCOMPARE(buttons.size(), 4);
    for (int k = 0; k < 4; ++k) {
        // The whole title for screen readers; on the button, no text over its rounded ends.
        QVERIFY(names[k].endsWith(QStringLiteral("Royal Albert Hall, 1962)")));
        const QImage& button = buttons[k];
        const int end = button.height() / 2;
        int textPixels = 0;
        for (int y = 0; y < button.height(); ++y) {
            for (int x = 0; x < end; ++x) {
                for (int edge : {x, button.width() - 1 - x}) {
                    textPixels += button.pixel(edge, y) == qRgb(255, 255, 255) ? 1 : 0;
                }
            }
        }
        QCOMPARE(textPixels, 0);
    }
}

// The class is declared in a .cpp file, so the moc output for Q_OBJECT has to be included below
// for the test to link.
QTEST_MAIN(CollectionTest)
#include "test_collection.moc"

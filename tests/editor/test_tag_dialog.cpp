#include "EditorFixture.h"
#include "Mp3Fixtures.h"

#include "editor/RowKey.h"
#include "editor/TagDialog.h"
#include "media/Id3Tag.h"

#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A song file: a short song (the dialog writes tags only into songs), then an ID3v1 tag.
QByteArray songBytes(const QByteArray& title, const QByteArray& artist) {
    static const QByteArray audio = [] {
        fixtures::SongOptions song;
        song.seconds = 0.3;
        return fixtures::steppedMp3(song);
    }();
    return audio + fixtures::tagBlock(title, artist, "Album", "1999");
}

bool exists(const QByteArray& path) {
    return ::access(path.constData(), F_OK) == 0;
}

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

    void applyWritesTheTagAndRenames();
    void nameBoxRules_data();
    void nameBoxRules();
    void cancelChangesNothing();
    void renameOntoAnExistingNameFails_data();
    void renameOntoAnExistingNameFails();
    void readOnlyFileKeepsItsTagButIsRenamed();
    void aTagThatCannotBeWrittenSaysWhy_data();
    void aTagThatCannotBeWrittenSaysWhy();
    void theBoxesShowWhatTheFileHolds();
    void namesWithOddBytesSurviveAnUnchangedApply_data();
    void namesWithOddBytesSurviveAnUnchangedApply();
    void typingForbiddenCharactersHasNoEffect();
    void toolButtonsWorkOnTheirBoxes();
    void combineWithNothingSaysSo();

private:
    // Runs the dialog on the song; Act runs once it is shown (and ends it).
    QString runDialog(const QByteArray& path, const std::function<void()>& act);

    std::unique_ptr<fixture::EditorHome> m_home;
    std::unique_ptr<f_Edit> m_dialog;
    QByteArray m_folder;
};

void TagDialogTest::init() {
    m_home = std::make_unique<fixture::EditorHome>();
    m_dialog = std::make_unique<f_Edit>();
    m_folder = m_home->nativePath("songs/");
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("songs")));
}

void TagDialogTest::cleanup() {
    m_dialog.reset();
    m_home.reset();
}

QString TagDialogTest::runDialog(const QByteArray& path, const std::function<void()>& act) {
    bool acted = false;
    QTimer::singleShot(0, m_dialog.get(), [&] {
        acted = true;
        if (!m_dialog->isVisible()) {
            return; // the test sees acted with the dialog still shown as a failure
        }
        act();
    });
    const QString key = m_dialog->Run(path);
    [&] { QVERIFY(acted); }();
    return key;
}

void TagDialogTest::applyWritesTheTagAndRenames() {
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
    QCOMPARE(m_dialog->tFileName->text(), QStringLiteral("my song.mp3"));
    QCOMPARE(key, editor::EncodeRowKey(m_folder + "my song.mp3"));
    QVERIFY(!exists(path));
    const c_ID3 tag = tagOf(m_folder + "my song.mp3");
    QCOMPARE(tag.Title, QStringLiteral("New Title"));
    QCOMPARE(tag.Artist, QStringLiteral("New Artist"));
    QCOMPARE(tag.Album, QStringLiteral("Album")); // the other fields are written back as read
    QCOMPARE(tag.Year, QStringLiteral("1999"));
    QVERIFY(m_home->person->messages.isEmpty());
}

void TagDialogTest::nameBoxRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::newRow("extension in capitals") << QStringLiteral("X.MP3") << QByteArray("X.MP3");
    QTest::newRow("emptied") << QString() << QByteArray(".mp3");
    QTest::newRow("spaces around") << QStringLiteral("  Spaced  ") << QByteArray("Spaced.mp3");
    QTest::newRow("other extension") << QStringLiteral("a.wav") << QByteArray("a.wav.mp3");
}

void TagDialogTest::nameBoxRules() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, fileAfter);
    const QByteArray path = m_folder + "song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QString key = runDialog(path, [&] {
        m_dialog->tFileName->setText(typed);
        m_dialog->cmdApply->click();
    });
    QCOMPARE(key, editor::EncodeRowKey(m_folder + fileAfter));
    QVERIFY(exists(m_folder + fileAfter));
    QVERIFY(!exists(path));
}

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
    QCOMPARE(tagOf(path).Title, QStringLiteral("Mine Edited"));
    QCOMPARE(fixtures::readBytes(QFile::decodeName(m_folder + "Other.mp3")), otherBytes);
    QVERIFY(m_home->person->messages.isEmpty());
}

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
    QVERIFY(::access(renamed.constData(), W_OK) == 0 || ::geteuid() == 0);
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text,
             QStringLiteral("Could not write the tag of locked.mp3: it is read-only."));
}

void TagDialogTest::aTagThatCannotBeWrittenSaysWhy_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("message");
    // A playlist may name any file: a text one is no song to put a tag on.
    const QByteArray text = "Shopping list\n" + QByteArray(300, 'x') + "\n";
    QTest::newRow("not a song") << QByteArray("notes.txt") << text << false
                                << "Could not write the tag of notes.txt: it is not an MP3 song.";
    QTest::newRow("the disk is full") << QByteArray("full.mp3") << songBytes("Old", "A") << true
                                      << "Could not write the tag of full.mp3: the disk is full.";
}

void TagDialogTest::aTagThatCannotBeWrittenSaysWhy() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);
    const QByteArray path = m_folder + name;
    QVERIFY(fixtures::writeBytes(path, bytes));
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    const QString key = runDialog(path, [&] {
        m_dialog->tSongTitle->setText(QStringLiteral("New title"));
        m_dialog->tArtist->setText(QStringLiteral("New artist"));
        if (fullDisk) { // write() then stops as on a full disk
            struct rlimit small = old;
            small.rlim_cur = rlim_t(bytes.size() - 1);
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        m_dialog->cmdApply->click();
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    QCOMPARE(fixtures::readBytes(editor::DecodeRowKey(key)), bytes);
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text, message);
    QCOMPARE(m_home->person->messages[0].style, int(host::vbExclamation));
    QCOMPARE(m_home->person->messages[0].title, QStringLiteral("Mp3 Editor"));
    // The boxes, which the editor's row takes, say what the file holds.
    QCOMPARE(m_dialog->tSongTitle->text(), fullDisk ? QStringLiteral("Old") : QString());
}

void TagDialogTest::theBoxesShowWhatTheFileHolds() {
    const QByteArray path = m_folder + "song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QString key = runDialog(path, [&] {
        // Characters the tag's code page lacks are written as "?".
        m_dialog->tSongTitle->setText(QStringLiteral("\u266B Song"));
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

void TagDialogTest::namesWithOddBytesSurviveAnUnchangedApply_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("nameAfter"); // the extension in lower case
    const auto row = [](const char* name, const QByteArray& before, const QByteArray& after) {
        QTest::newRow(name) << before << after;
    };
    row("question mark", "Who Are You?.mp3", "Who Are You?.mp3");
    row("backslash", "AC\\DC.mp3", "AC\\DC.mp3");
    row("not utf-8", "Caf\xe9.mp3", "Caf\xe9.mp3");
    row("percent", "100%.mp3", "100%.mp3");
    row("question mark, extension in capitals", "Who?.MP3", "Who?.mp3");
    row("not utf-8, extension in capitals", "Caf\xe9.MP3", "Caf\xe9.mp3");
    row("spaces at the ends", " Intro .mp3", " Intro .mp3");
}

void TagDialogTest::namesWithOddBytesSurviveAnUnchangedApply() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, nameAfter);
    const QByteArray path = m_folder + name;
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    const QString key = runDialog(path, [&] {
        m_dialog->tArtist->setText(QStringLiteral("Edited"));
        m_dialog->cmdApply->click();
    });
    QCOMPARE(editor::DecodeRowKey(key), m_folder + nameAfter);
    QVERIFY(exists(m_folder + nameAfter));
    QCOMPARE(tagOf(m_folder + nameAfter).Artist, QStringLiteral("Edited"));
}

void TagDialogTest::typingForbiddenCharactersHasNoEffect() {
    const QByteArray path = m_folder + "song.mp3";
    QVERIFY(fixtures::writeBytes(path, songBytes("T", "A")));
    QString shown;
    runDialog(path, [&] {
        m_dialog->tFileName->setFocus();
        m_dialog->tFileName->end(false);
        QTest::keyClicks(m_dialog->tFileName, QStringLiteral(":/*?|<>\\x\"y"));
        shown = m_dialog->tFileName->text();
        m_dialog->cmdCancel->click();
    });
    QCOMPARE(shown, QStringLiteral("songx\"y"));
}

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
        m_dialog->tArtist->setText(QStringLiteral("  "));
        m_dialog->cmdCombine->click();
        nameAfter = m_dialog->tFileName->text();
        m_dialog->cmdCancel->click();
    });
    QCOMPARE(nameAfter, QStringLiteral("name"));
    QCOMPARE(m_home->person->messages.size(), 1);
    QCOMPARE(m_home->person->messages[0].text,
             QStringLiteral("No songtitle or artist to combine."));
    QCOMPARE(m_home->person->messages[0].style, int(host::vbInformation));
    QCOMPARE(m_home->person->messages[0].title, QStringLiteral("Mp3 Editor"));
}

QTEST_MAIN(TagDialogTest)
#include "test_tag_dialog.moc"

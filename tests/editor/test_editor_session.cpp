#include "EditorFixture.h"

#include "chooser/EditorLink.h"
#include "editor/EditorRunner.h"
#include "editor/EditorScreen.h"
#include "editor/EditorWindow.h"
#include "editor/PlayerWindow.h"
#include "editor/PreviewPlayer.h"
#include "editor/RowKey.h"
#include "editor/TagDialog.h"
#include "host/Settings.h"
#include "host/UserData.h"
#include "media/Id3Tag.h"
#include "tests/support/Mp3Fixtures.h"
#include "tests/support/ScreenReaderCheck.h"
#include "ui/ApiDraw.h"
#include "ui/PicButton.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <QtTest>
#include <functional>

#include <unistd.h>

namespace {

const ui::Color kMarkRed = ui::RGB(255, 50, 50);

struct Song {
    // Bytes and not QString, because one name in the tree holds a lone E9 byte.
    QByteArray path; // under the songs folder
    // Left empty for a song that is to be written without any tag.
    QByteArray title;
    QByteArray artist;
};

// The session's folder tree: songs of every kind of name, files that are not songs, a hidden
// song, a link back up the tree.
const QList<Song> kTree = {
    {"Alpha.mp3", "Alpha", "Band A"},          {"beta.MP3", "Beta", "Band C"},
    {".hidden.mp3", "Hidden", "Band B"},       {"Who Are You?.mp3", "Who Are You", "The Who"},
    {"AC\\DC.mp3", "Back in Black", "AC-DC"},  {"Caf\xe9.mp3", "", ""},
    {"sub/Gamma.mp3", "Gamma", "Band D"},      {"sub/deeper/Delta.mp3", "Delta", "Band E"},
    {"zeta/Epsilon.mp3", "Epsilon", "Band F"},
};

// Counts the pixels whose red, green and blue differences from the colour add up to less than 60.
// The slack takes in the softened edges of text: (240, 70, 60) is 15 + 20 + 10 = 45 away from the
// mark red and counts. The rectangle has to lie within the image.
int countNear(const QImage& image, const QRect& rect, ui::Color color) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += std::abs(qRed(pixel) - ui::RedOf(color)) +
                                 std::abs(qGreen(pixel) - ui::GreenOf(color)) +
                                 std::abs(qBlue(pixel) - ui::BlueOf(color)) <
                             60
                         ? 1
                         : 0;
        }
    }
    return count;
}

// The row is counted from the top of the view, so it equals the list's line just as long as the
// list is not scrolled.
QRect rowRect(int row) {
    return QRect(2, fixture::headerBottom() + row * fixture::rowHeight(), 700,
                 fixture::rowHeight());
}

// The first cell is the file name as shown. Cutting at the first backslash is enough, because a
// backslash in the name itself is shown as another character.
QStringList firstCells(c_PicList& list) {
    QStringList cells;
    for (int i = 0; i < list.LineCount(); ++i) {
        cells << list.LineText(i).section(QLatin1Char('\\'), 0, 0);
    }
    return cells;
}

} // namespace

class EditorSessionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scriptedSession();
    void addFileSingleAndMultiple();
    void startFolderOfTheDialogs();
    void emptyListSaysSo();
    void editAfterRemovingTheLastRowEditsTheSelectedRow();
    void editingAFileThatIsNoSongChangesNothing();
    void playlistDialogsOpenInTheUsersFolder();
    void aListThatCannotBeLoadedIsToldOnceAndTheRowsStay_data();
    void aListThatCannotBeLoadedIsToldOnceAndTheRowsStay();
    void savingOverAPlaylistByItsShortNameAsksFirst();
    void cellsAreCutToTheirColumn();
    void exitAndCloseButtons();
    void exitButtonReadsPlayGameForTheChooser();
    void altAndALetterPressTheButton();
    void leavingStopsAScanAndCancelsTheTagDialog();
    void songSourceChooserRunsTheEditor();
    void fullListScrolled();
    void aScanShowsItsRowsAsTheyCome();
    void everyEditorWindowIsToldToScreenReaders();

private:
    void makeTree();
    QByteArray song(const QByteArray& relative) const { return m_songs + '/' + relative; }
    // The row is the one in view, not the line in the list; a scrolled list needs the top line
    // subtracted first.
    void clickRow(c_Editor& editor, int row, Qt::KeyboardModifiers modifiers = {});
    void clickHeader(c_Editor& editor, int x);
    // Edits the selected row (or the double-clicked one) in the tag dialog.
    void editSelected(c_Editor& editor, const QString& title, const QString& artist,
                      const QString& name, bool byDoubleClick = false);

    // Runs the editor as the program does, does Act once its window is up, then leaves by the
    // exit button.
    void runWhileShown(c_Editor& editor, const std::function<void()>& act);

    // Made anew for each test, so answers left in a queue and messages already recorded do not
    // reach the next one.
    std::unique_ptr<fixture::EditorHome> m_home;
    // Has no slash at its end. Setting it does not create the folder; a test that needs songs on
    // disk makes it.
    QByteArray m_songs;
};

void EditorSessionTest::runWhileShown(c_Editor& editor, const std::function<void()>& act) {
    QTimer poll;
    bool acted = false;
    // A timer without delay fires on each pass of the event loop that Run starts, so the window
    // can be awaited without a fixed pause.
    connect(&poll, &QTimer::timeout, [&] {
        const QWindow* handle = editor.Frm().windowHandle();
        // The handle is null until the native window exists, and clicks and screenshots make sense
        // only once it is exposed.
        if (handle == nullptr || !handle->isExposed()) {
            return;
        }
        // Stopped before the action runs, since a scan started there lets events through and the
        // timer would start the action a second time.
        poll.stop();
        act();
        acted = true;
        // A failed check inside the action returns from the action alone, so this line is still
        // reached and Run ends instead of hanging.
        editor.bMenu_Clicked();
    });
    poll.start(0);
    editor.Run();
    QVERIFY(acted);
}

void EditorSessionTest::init() {
    m_home = std::make_unique<fixture::EditorHome>();
    m_songs = m_home->nativePath("songs");
}

void EditorSessionTest::cleanup() {
    m_home.reset();
}

void EditorSessionTest::makeTree() {
    // Creating the deepest folders creates "songs" along with them.
    for (const char* folder : {"songs/sub/deeper", "songs/zeta"}) {
        QVERIFY(QDir(m_home->path()).mkpath(QString::fromLatin1(folder)));
    }
    fixtures::SongOptions options;
    options.seconds = 0.3;
    for (const Song& entry : kTree) {
        options.tag = entry.title.isEmpty()
                          ? std::nullopt
                          : std::optional(fixtures::tag(entry.title, entry.artist));
        const QString made = m_home->path() + QStringLiteral("/made.mp3");
        QVERIFY(fixtures::writeMp3(made, options));
        // The song is written under a plain name and then moved by its bytes, because the writer
        // takes a QString and that cannot be relied on to carry E9. The move also frees the plain
        // name for the next song.
        QVERIFY(::rename(QFile::encodeName(made).constData(), song(entry.path).constData()) == 0);
    }
    QVERIFY(fixtures::writeBytes(song("notes.txt"), "not a song"));
    QVERIFY(fixtures::writeBytes(song("sub/cover.jpg"), "not a song"));
    // The target is relative to the folder holding the link, so "sub/loop" leads back to the songs
    // folder. A scan that followed it would meet the same songs again and again.
    QVERIFY(::symlink("..", song("sub/loop").constData()) == 0);
}

void EditorSessionTest::clickRow(c_Editor& editor, int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(editor.Frm().pList, Qt::LeftButton, modifiers, fixture::rowPoint(row));
}

void EditorSessionTest::clickHeader(c_Editor& editor, int x) {
    // Half the header's height is safely inside it; x decides which column is clicked.
    QTest::mouseClick(editor.Frm().pList, Qt::LeftButton, {},
                      QPoint(x, fixture::headerBottom() / 2));
}

// The tag dialog blocks its caller until it is closed. The code that fills it is therefore queued
// first and runs in the dialog's own event loop.
void EditorSessionTest::editSelected(c_Editor& editor, const QString& title, const QString& artist,
                                     const QString& name, bool byDoubleClick) {
    f_Edit& dialog = editor.TagDialog();
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        // Noted before Apply is clicked, because that click closes the dialog.
        shown = dialog.isVisible();
        dialog.tSongTitle->setText(title);
        dialog.tArtist->setText(artist);
        dialog.tFileName->setText(name);
        dialog.cmdApply->click();
    });
    if (byDoubleClick) {
        const int row = editor.List().LineSelectedNum() - (editor.List().ScrollerValue() - 1);
        QTest::mouseDClick(editor.Frm().pList, Qt::LeftButton, {}, fixture::rowPoint(row));
    } else {
        editor.bEdit_Clicked();
    }
    QVERIFY(shown);
}

void EditorSessionTest::scriptedSession() {
    makeTree();
    ScriptedInteraction& person = *m_home->person;
    auto editor = std::make_unique<c_Editor>();
    editor->Frm().show();
    c_PicList& list = editor->List();

    // Add the tree: each folder's songs in name order, then its subfolders; the link back up,
    // the text files and nothing else.
    person.folderAnswers.enqueue(QFile::decodeName(m_songs));
    editor->bAddDir_Clicked();
    QCOMPARE(person.folderTitles, QStringList{QStringLiteral("Add Folder")});
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Mp3Dir"), QFile::decodeName(m_songs));
    const QList<QByteArray> scanned = {".hidden.mp3",   "AC\\DC.mp3",           "Alpha.mp3",
                                       "beta.MP3",      "Caf\xe9.mp3",          "Who Are You?.mp3",
                                       "sub/Gamma.mp3", "sub/deeper/Delta.mp3", "zeta/Epsilon.mp3"};
    QCOMPARE(list.LineCount(), scanned.size());
    for (int i = 0; i < scanned.size(); ++i) {
        QCOMPARE(editor::DecodeRowKey(list.LineKey(i)), song(scanned[i]));
    }
    QCOMPARE(list.LineText(1).section(QLatin1Char('\\'), 0, 2),
             QStringLiteral("AC\u2216DC\\Back in Black\\AC-DC"));
    QCOMPARE(list.LineText(5).section(QLatin1Char('\\'), 0, 2),
             QStringLiteral("Who Are You?\\Who Are You\\The Who"));

    // Sort by artist: ascending, then descending.
    const int artistX = editor->Frm().pList->width() - 40;
    clickHeader(*editor, artistX);
    QCOMPARE(firstCells(list).mid(0, 4),
             (QStringList{QFile::decodeName("Caf\xe9"), "AC\u2216DC", "Alpha", ".hidden"}));
    clickHeader(*editor, artistX);
    const QStringList descending = {"Who Are You?", "Epsilon",    "Delta",
                                    "Gamma",        "beta",       ".hidden",
                                    "Alpha",        "AC\u2216DC", QFile::decodeName("Caf\xe9")};
    QCOMPARE(firstCells(list), descending);

    // Shift marks a range in red; a plain click clears it.
    // (The selected line's text is red too, on its own blue bar.)
    const QImage unmarked = editor->Frm().pList->Image().copy();
    for (int row = 0; row < list.LineCount(); ++row) {
        if (row != list.LineSelectedNum()) {
            QCOMPARE(countNear(unmarked, rowRect(row), kMarkRed), 0);
        }
    }
    clickRow(*editor, 1);
    clickRow(*editor, 3, Qt::ShiftModifier);
    for (int line = 0; line < list.LineCount(); ++line) {
        QCOMPARE(editor->IsMarked(line), line >= 1 && line <= 3);
    }
    const QImage marked = editor->Frm().pList->Image();
    for (int row : {1, 2}) { // 3 is the selected line
        QVERIFY2(countNear(marked, rowRect(row), kMarkRed) > 20, qPrintable(QString::number(row)));
    }
    QCOMPARE(countNear(marked, rowRect(0), kMarkRed), 0);
    fixture::saveShot(editor->Frm(), QStringLiteral("editor-odd-names-marked.png"));
    clickRow(*editor, 0);
    QVERIFY(!editor->IsMarked(1) && !editor->IsMarked(2) && !editor->IsMarked(3));

    // Shift, then Ctrl twice: the previous line joins the marks each time.
    clickRow(*editor, 1);
    clickRow(*editor, 3, Qt::ShiftModifier);
    clickRow(*editor, 5, Qt::ControlModifier);
    clickRow(*editor, 7, Qt::ControlModifier);
    QList<int> marks;
    for (int line = 0; line < list.LineCount(); ++line) {
        if (editor->IsMarked(line)) {
            marks << line;
        }
    }
    QCOMPARE(marks, (QList<int>{1, 2, 3, 5}));
    QCOMPARE(list.LineSelectedNum(), 7);
    editor->bRemove_Clicked();
    QCOMPARE(firstCells(list),
             (QStringList{"Who Are You?", "beta", "Alpha", QFile::decodeName("Caf\xe9")}));
    for (int line = 0; line <= list.LineCount(); ++line) {
        QVERIFY(!editor->IsMarked(line));
    }

    // Edit and rename Alpha; then try to rename beta onto that name in capitals.
    clickRow(*editor, 2);
    editSelected(*editor, QStringLiteral("Alpha Edited"), QStringLiteral("New Artist"),
                 QStringLiteral("Alpha Renamed"));
    QCOMPARE(list.LineText(2), QStringLiteral("Alpha Renamed\\Alpha Edited\\New Artist\\") +
                                   editor::EncodeRowKey(song("Alpha Renamed.mp3")));
    QVERIFY(::access(song("Alpha.mp3").constData(), F_OK) != 0);
    clickRow(*editor, 1);
    editSelected(*editor, QStringLiteral("Beta Edited"), QStringLiteral("Band C"),
                 QStringLiteral("ALPHA RENAMED"));
    QCOMPARE(list.LineText(1), QStringLiteral("beta\\Beta Edited\\Band C\\") +
                                   editor::EncodeRowKey(song("beta.MP3")));
    QCOMPARE(person.messages.size(), 1);
    QCOMPARE(person.messages.takeFirst().text,
             QStringLiteral("beta.MP3 could not be renamed to ALPHA RENAMED.MP3: its folder "
                            "already holds Alpha Renamed.mp3."));
    // A double click edits too; an unchanged name box keeps the "?" in the name.
    clickRow(*editor, 0);
    editSelected(*editor, QStringLiteral("Who Are You"), QStringLiteral("The Who!"),
                 QStringLiteral("Who Are You"), true);
    QCOMPARE(editor::DecodeRowKey(list.LineKey(0)), song("Who Are You?.mp3"));
    QCOMPARE(list.LineText(0).section(QLatin1Char('\\'), 0, 2),
             QStringLiteral("Who Are You?\\Who Are You\\The Who!"));
    c_ID3 tag;
    QVERIFY(tag.GetIdTagNative(song("Alpha Renamed.mp3")));
    QCOMPARE(tag.Title + "/" + tag.Artist, QStringLiteral("Alpha Edited/New Artist"));
    QVERIFY(tag.GetIdTagNative(song("beta.MP3")));
    QCOMPARE(tag.Title, QStringLiteral("Beta Edited"));
    QVERIFY(tag.GetIdTagNative(song("Who Are You?.mp3")));
    QCOMPARE(tag.Artist, QStringLiteral("The Who!"));

    // Play the selected song in the preview player.
    editor->bPlay_Clicked();
    QCOMPARE(m_home->player->opened.last(), song("Who Are You?.mp3"));
    QCOMPARE(m_home->player->State(), 2);
    QVERIFY(editor->Preview().Frm().isVisible());
    QCOMPARE(editor->Preview().Frm().pos(), QPoint(0, 0));

    // Save: one row has no title, so the warning shows once; every row is written.
    person.saveAnswers.enqueue(m_home->playlistFolder() + QStringLiteral("/session"));
    editor->bSave_Clicked();
    QCOMPARE(person.saveRequests.size(), 1);
    QCOMPARE(person.saveRequests[0].title, QStringLiteral("Save Playlist"));
    QCOMPARE(person.messages.size(), 1);
    QCOMPARE(person.messages[0].text,
             QStringLiteral("Warning, This playlist contains MP3s that do not have song titles "
                            "set.\r\nIf used for a game, the filename will be used for the song "
                            "title."));
    QCOMPARE(person.messages[0].style, int(host::vbExclamation));
    QCOMPARE(person.messages[0].title, QStringLiteral("Quizotune"));
    const QString playlist = m_home->playlistFolder() + QStringLiteral("/session.m3u");
    QByteArray expected = "#EXTM3U\r\n";
    for (const QByteArray& name : {QByteArray("Who Are You?.mp3"), QByteArray("beta.MP3"),
                                   QByteArray("Alpha Renamed.mp3"), QByteArray("Caf\xe9.mp3")}) {
        expected += "#Quizotune:0\r\n" + song(name) + "\r\n";
    }
    QCOMPARE(fixtures::readBytes(playlist), expected);
    const QStringList savedRows = [&] {
        QStringList rows;
        for (int i = 0; i < list.LineCount(); ++i) {
            rows << list.LineText(i);
        }
        return rows;
    }();
    editor.reset();

    // A new editor starts empty; marks made on its first list do not survive a load.
    editor = std::make_unique<c_Editor>();
    editor->Frm().show();
    QCOMPARE(editor->List().LineCount(), 0);
    person.folderAnswers.enqueue(QFile::decodeName(m_songs));
    editor->bAddDir_Clicked();
    clickRow(*editor, 1);
    clickRow(*editor, 6, Qt::ShiftModifier);
    QVERIFY(editor->IsMarked(3));
    person.openAnswers.enqueue({m_home->playlistFolder(), {QStringLiteral("session.m3u")}});
    editor->bLoad_Clicked();
    QCOMPARE(person.openRequests.last().title, QStringLiteral("Load Playlist"));
    // Other programs' lists load too, as in the chooser.
    QCOMPARE(person.openRequests.last().filter.pattern,
             QStringLiteral("*.m3u;*.m3u8;*.pls;*.xspf"));
    QCOMPARE(person.openRequests.last().folder, QDir(m_home->playlistFolder()).canonicalPath());
    QCOMPARE(editor->List().LineSelectedNum(), 0); // a new list: not line 6 of the old one
    QStringList loadedRows;
    for (int i = 0; i < editor->List().LineCount(); ++i) {
        loadedRows << editor->List().LineText(i);
        QVERIFY(!editor->IsMarked(i));
    }
    // The Alpha row now shows its name as read back: without the multiple-selection extension.
    QCOMPARE(loadedRows, savedRows);
    QCOMPARE(fixtures::readBytes(playlist), expected); // loading leaves the file alone
}

void EditorSessionTest::addFileSingleAndMultiple() {
    makeTree();
    ScriptedInteraction& person = *m_home->person;
    c_Editor editor;
    editor.Frm().show();
    const QString folder = QFile::decodeName(m_songs);
    person.openAnswers.enqueue({folder, {QStringLiteral("Alpha.mp3")}});
    editor.bAddFile_Clicked();
    person.openAnswers.enqueue(
        {folder, {QStringLiteral("Alpha.mp3"), QStringLiteral("Who Are You?.mp3")}});
    editor.bAddFile_Clicked();
    person.openAnswers.enqueue({}); // cancelled
    editor.bAddFile_Clicked();

    QVERIFY(editor.Frm().isVisible());
    QCOMPARE(person.openRequests.size(), 3);
    QCOMPARE(person.openRequests[0].title, QStringLiteral("Select an Mp3"));
    // "Music files" with every format, then one entry per format, MP3 first.
    QCOMPARE(person.openRequests[0].filter.description, QStringLiteral("Music files"));
    QVERIFY(person.openRequests[0].filter.pattern.startsWith(QStringLiteral("*.mp3;*.flac;")));
    QCOMPARE(person.openRequests[0].filter.more.size(), std::size_t(7));
    QCOMPARE(person.openRequests[0].filter.more[0].pattern, QStringLiteral("*.mp3"));
    QVERIFY(person.openRequests[0].multiple);
    QCOMPARE(editor.List().LineCount(), 3);
    QCOMPARE(editor.List().LineText(0),
             QStringLiteral("Alpha\\Alpha\\Band A\\") + editor::EncodeRowKey(song("Alpha.mp3")));
    QCOMPARE(editor.List().LineText(1), QStringLiteral("Alpha.mp3\\Alpha\\Band A\\") +
                                            editor::EncodeRowKey(song("Alpha.mp3")));
    QCOMPARE(editor.List().LineText(2), QStringLiteral("Who Are You?.mp3\\Who Are You\\The Who\\") +
                                            editor::EncodeRowKey(song("Who Are You?.mp3")));
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Mp3Dir"), QDir(folder).canonicalPath());

    // A song listed twice: both rows follow its edit and new name.
    editSelected(editor, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Renamed"));
    const QString edited =
        QStringLiteral("Renamed\\A\\B\\") + editor::EncodeRowKey(song("Renamed.mp3"));
    QCOMPARE(editor.List().LineText(0), edited);
    QCOMPARE(editor.List().LineText(1), edited);
    QCOMPARE(editor.List().LineText(2).section(QLatin1Char('\\'), 0, 0),
             QStringLiteral("Who Are You?.mp3"));
}

void EditorSessionTest::startFolderOfTheDialogs() {
    ScriptedInteraction& person = *m_home->person;
    c_Editor editor;
    // The remembered folder does not exist, so the first dialog has to start in the home folder.
    host::SaveSetting("Quizotune", "Dirs", "Mp3Dir", m_home->path() + QStringLiteral("/gone"));
    editor.bAddDir_Clicked(); // cancelled: an empty folder is stored
    editor.bAddDir_Clicked();
    // No answer is queued, which acts as cancelling. The first cancel stores an empty folder, and
    // the second dialog starts from that empty text, not from home again.
    QCOMPARE(person.folderStartFolders, (QStringList{QDir::homePath(), QString()}));
    // The default "unset" tells a stored empty text from a setting that is missing.
    QCOMPARE(host::GetSetting("Quizotune", "Dirs", "Mp3Dir", "unset"), QString());
    QCOMPARE(editor.List().LineCount(), 0);
}

void EditorSessionTest::emptyListSaysSo() {
    ScriptedInteraction& person = *m_home->person;
    c_Editor editor;
    editor.bEdit_Clicked();
    editor.bPlay_Clicked();
    editor.bSave_Clicked();
    editor.bRemove_Clicked();
    // Four buttons give three messages: removing from an empty list does nothing and says nothing.
    QCOMPARE(person.messages.size(), 3);
    for (int i : {0, 1}) {
        QCOMPARE(person.messages[i].text, QStringLiteral("No songs in list"));
        QCOMPARE(person.messages[i].style, int(host::vbInformation));
        QCOMPARE(person.messages[i].title, QStringLiteral("Mp3 Editor"));
    }
    QCOMPARE(person.messages[2].text, QStringLiteral("Nothing to save."));
    QCOMPARE(person.messages[2].title, QStringLiteral("Mp3 Editor"));
    // Saving stops before it asks for a file name, and playing stops before it opens anything.
    QVERIFY(person.saveRequests.isEmpty());
    QVERIFY(m_home->player->opened.isEmpty());
}

void EditorSessionTest::editAfterRemovingTheLastRowEditsTheSelectedRow() {
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("songs")));
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
        QVERIFY(fixtures::writeMp3(QFile::decodeName(song(name)), {}));
    }
    c_Editor editor;
    editor.Frm().show();
    c_PicList& list = editor.List();
    m_home->person->openAnswers.enqueue(
        {QFile::decodeName(m_songs), {QStringLiteral("a.mp3"), "b.mp3", "c.mp3"}});
    editor.bAddFile_Clicked();
    // Selects the last of three rows. Once it is removed, index 2 is past the end, and an edit
    // that still used it would have no row to work on.
    clickRow(editor, 2);
    editor.bRemove_Clicked();
    QCOMPARE(list.LineCount(), 2);
    QCOMPARE(list.LineSelectedNum(), 1); // the selection stays on a row

    QString shownName;
    // Queued before the edit, because the name box can be read only while the dialog is open;
    // cancelling then lets the edit return.
    QTimer::singleShot(0, &editor, [&] {
        shownName = editor.TagDialog().tFileName->text();
        editor.TagDialog().cmdCancel_Click();
    });
    editor.bEdit_Clicked();
    QCOMPARE(shownName, QStringLiteral("b"));
}

// A playlist may list any file. Edit and Apply with the boxes untouched once appended a tag to
// a text file and renamed it notes.txt.mp3.
void EditorSessionTest::editingAFileThatIsNoSongChangesNothing() {
    ScriptedInteraction& person = *m_home->person;
    const QByteArray outside = m_home->nativePath("outside");
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("outside")));
    const QByteArray notes = "Call the band on Monday.\n";
    QVERIFY(fixtures::writeBytes(outside + "/notes.txt", notes));
    // The entry is relative to the playlist's own folder, so it leads to the text file next door.
    QVERIFY(fixtures::writeBytes(m_home->playlistFolder() + QStringLiteral("/odd.m3u"),
                                 "#EXTM3U\r\n../outside/notes.txt\r\n"));

    c_Editor editor;
    editor.Frm().show();
    c_PicList& list = editor.List();
    person.openAnswers.enqueue({m_home->playlistFolder(), {QStringLiteral("odd.m3u")}});
    editor.bLoad_Clicked();
    QCOMPARE(list.LineCount(), 1);
    const QString row = list.LineText(0);
    const QByteArray listed = editor::DecodeRowKey(list.LineKey(0));

    bool shown = false;
    // A timer object, not a single shot, because the edit is expected to be refused before an
    // event loop runs. If it never fires, it dies with this function and cannot reach the captured
    // locals later.
    QTimer apply;
    apply.setSingleShot(true);
    connect(&apply, &QTimer::timeout, &editor, [&] {
        shown = editor.TagDialog().isVisible();
        // Should the dialog open after all, Apply is pressed, so that damage to the file would
        // show in the checks below.
        editor.TagDialog().cmdApply->click();
    });
    apply.start(0);
    editor.bEdit_Clicked();

    QVERIFY(!shown);
    QCOMPARE(fixtures::readBytes(outside + "/notes.txt"), notes);
    QCOMPARE(fixtures::listNames(outside), QList<QByteArray>{"notes.txt"});
    QCOMPARE(list.LineText(0), row);
    QCOMPARE(person.messages.size(), 1);
    // The path comes from the row's own key, so the expected message spells it just as the list
    // holds it.
    QCOMPARE(person.messages[0].text,
             QFile::decodeName(listed) +
                 QStringLiteral(" is not an MP3 song: its tag and name are left as they are."));
    QCOMPARE(person.messages[0].style, int(host::vbExclamation));
    QCOMPARE(person.messages[0].title, QStringLiteral("Mp3 Editor"));
}

void EditorSessionTest::savingOverAPlaylistByItsShortNameAsksFirst() {
    ScriptedInteraction& person = *m_home->person;
    c_Editor editor;
    // No such file is created: the row goes into the list and into the playlist by its path alone.
    person.openAnswers.enqueue({QFile::decodeName(m_songs), {QStringLiteral("a.mp3")}});
    editor.bAddFile_Clicked();
    const QString playlist = m_home->playlistFolder() + QStringLiteral("/list.m3u");
    QVERIFY(fixtures::writeBytes(QFile::encodeName(playlist), "#EXTM3U\r\n"));

    // The dialog asked about "list", not "list.m3u": the editor asks before replacing it.
    person.saveAnswers.enqueue(m_home->playlistFolder() + QStringLiteral("/list"));
    person.messageAnswers.enqueue(host::vbNo);
    editor.bSave_Clicked();
    QCOMPARE(person.messages.size(), 1);
    QCOMPARE(person.messages[0].text,
             QStringLiteral("list.m3u already exists.\r\nDo you want to replace it?"));
    QCOMPARE(person.messages[0].style, host::vbYesNo + host::vbExclamation);
    QCOMPARE(person.messages[0].title, QStringLiteral("Mp3 Editor"));
    // After "No" the file still has its old content, so the question comes before the playlist is
    // opened for writing.
    QCOMPARE(fixtures::readBytes(playlist), QByteArray("#EXTM3U\r\n"));

    person.saveAnswers.enqueue(m_home->playlistFolder() + QStringLiteral("/list"));
    person.messageAnswers.enqueue(host::vbYes);
    editor.bSave_Clicked();
    QCOMPARE(fixtures::readBytes(playlist), "#EXTM3U\r\n#Quizotune:0\r\n" + song("a.mp3") + "\r\n");

    // A name the dialog itself asked about is not asked about again.
    person.messages.clear();
    person.saveAnswers.enqueue(playlist);
    editor.bSave_Clicked();
    // Searches for the question instead of counting messages, since a warning about missing titles
    // may still be shown.
    for (const auto& shown : person.messages) {
        QVERIFY(!shown.text.contains(QStringLiteral("already exists")));
    }
}

void EditorSessionTest::cellsAreCutToTheirColumn() {
    c_Editor editor;
    host::PictureArea* area = editor.Frm().pList;
    const QString text = QStringLiteral("A rather long file name that does not fit");
    ApiDraw::BeginDraw(area->HDC(), ApiDraw::PenSolid, ui::kWhite, 1, ui::kWhite, ApiDraw::Opaque);
    ApiDraw::FillBox(0, 0, area->width(), area->height());
    ApiDraw::EndDraw();
    ApiDraw::BeginDraw(area->HDC(), ApiDraw::PenSolid, ui::kBlack, 1, ui::kWhite,
                       ApiDraw::Transparent);
    editor.mList_LinePrint(text, area, 60, 10, 10, 0);
    ApiDraw::EndDraw();
    const QImage& image = area->Image();
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < 40; ++y) {
            if (qRed(image.pixel(x, y)) < 128) {
                rightmost = x;
            }
        }
    }
    QVERIFY(rightmost > 20);
    QVERIFY2(rightmost < 10 + 60, qPrintable(QString::number(rightmost)));
}

void EditorSessionTest::altAndALetterPressTheButton() {
    c_Editor editor;
    // X alone is a letter for the list; with Alt it presses Exit Editor.
    QTimer::singleShot(0, &editor, [&] {
        QTest::keyClick(&editor.Frm(), Qt::Key_X);
        QVERIFY(editor.Frm().isVisible());
        QTest::keyClick(&editor.Frm(), Qt::Key_X, Qt::AltModifier);
    });
    QTimer::singleShot(2000, &editor, [&] { editor.Frm().close(); }); // if the key did nothing
    editor.Run();
    QVERIFY(!editor.ExitProgram);
    QVERIFY(!editor.Frm().isVisible());
}

void EditorSessionTest::exitAndCloseButtons() {
    c_Editor editor;
    QCOMPARE(editor.Frm().size(), QSize(800, 600));
    QCOMPARE(editor.Frm().pX->geometry().topRight(), QPoint(799, 0));
    QCOMPARE(editor.Frm().pRemove->geometry(), QRect(687, 484, 103, 47));
    QCOMPARE(editor.Frm().pMenu->pos(), QPoint(492, 484));
    QCOMPARE(editor.Frm().pLoad->pos(), QPoint(301, 537));

    QTimer::singleShot(0, &editor, [&] { editor.bMenu_Clicked(); });
    editor.Run();
    QVERIFY(!editor.ExitProgram);
    QVERIFY(!editor.Frm().isVisible());

    // The window manager's close acts as the close button: the program ends.
    QTimer::singleShot(0, &editor, [&] { editor.Frm().close(); });
    editor.Run();
    QVERIFY(editor.ExitProgram);

    editor.Frm().show();
    const QPoint middle = editor.Frm().pMin->rect().center();
    QTest::mouseMove(editor.Frm().pMin, middle);
    QTest::mouseClick(editor.Frm().pMin, Qt::LeftButton, {}, middle);
    QVERIFY(editor.Frm().windowState().testFlag(Qt::WindowMinimized));
}

void EditorSessionTest::exitButtonReadsPlayGameForTheChooser() {
    c_Editor editor;
    const QImage exitEditor = editor.Frm().pMenu->Image().copy();
    editor.SetExitToPlay();
    // The same button drawn with the caption "Play Game" on an area of its own, over the
    // same picture.
    host::Form window;
    window.SetClientSize(125, 47);
    window.Image() = editor.Frm().Image().copy(editor.Frm().pMenu->geometry());
    auto* area = new host::PictureArea(&window);
    area->resize(125, 47);
    area->SetAreaFont(QStringLiteral("Times New Roman"), 12);
    c_PicButton expected;
    expected.Create(*area, QStringLiteral("Play Game"));
    expected.SetColors(c_PicButton::Blue, true);
    QVERIFY(editor.Frm().pMenu->Image() != exitEditor);
    QCOMPARE(editor.Frm().pMenu->Image(), area->Image());
}

void EditorSessionTest::leavingStopsAScanAndCancelsTheTagDialog() {
    makeTree();
    c_Editor editor;
    editor.Frm().show();
    // The exit button, pressed while the scan lets events through.
    QTimer::singleShot(0, &editor, [&] { editor.bMenu_Clicked(); });
    m_home->person->folderAnswers.enqueue(QFile::decodeName(m_songs));
    editor.bAddDir_Clicked();
    // Fewer rows than songs in the tree means that the scan stopped on the way instead of
    // finishing behind a closed window.
    QVERIFY(editor.List().LineCount() < kTree.size());
    QVERIFY(!editor.Frm().isVisible());
    QVERIFY(!editor.ExitProgram);

    // The close button, pressed while the tag dialog is open: the dialog is cancelled.
    editor.Frm().show();
    // The row is added by hand, since nothing says how far the stopped scan came.
    editor.List().AddItem(QStringLiteral("Alpha\\"), editor::EncodeRowKey(song("Alpha.mp3")));
    const QString row = editor.List().LineText(editor.List().LineCount() - 1);
    editor.List().SetLineSelectedNum(editor.List().LineCount() - 1);
    QTimer::singleShot(0, &editor, [&] {
        // Text is typed before the window is closed, so a dialog that applied its boxes on closing
        // would change the row and the tag.
        editor.TagDialog().tSongTitle->setText(QStringLiteral("Never written"));
        editor.bX_Clicked();
    });
    editor.bEdit_Clicked();
    QVERIFY(editor.TagDialog().Cancelled);
    QVERIFY(!editor.TagDialog().isVisible());
    QCOMPARE(editor.List().LineText(editor.List().LineCount() - 1), row);
    c_ID3 tag;
    tag.GetIdTagNative(song("Alpha.mp3"));
    QCOMPARE(tag.Title, QStringLiteral("Alpha"));
}

void EditorSessionTest::songSourceChooserRunsTheEditor() {
    chooser::SetEditorRunner(editor::RunEditorToPlay);
    // Acts on the editor's window once it is up (it is built before it is shown).
    QTimer leave;
    bool exitButton = true;
    connect(&leave, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<f_Editor*>(window);
            // Being exposed is not enough: the button must also be the topmost widget at the point
            // to be clicked. Otherwise the timer simply tries again on its next turn.
            if (shown && shown->isVisible() && shown->windowHandle()->isExposed() &&
                QApplication::widgetAt(shown->pMenu->mapToGlobal(QPoint(60, 20))) == shown->pMenu) {
                // Stopped before the click, so one visit to the editor is left just once.
                leave.stop();
                if (exitButton) {
                    QTest::mouseMove(shown->pMenu, QPoint(60, 20));
                    QTest::mouseClick(shown->pMenu, Qt::LeftButton, {}, QPoint(60, 20));
                } else {
                    shown->close();
                }
            }
        }
    });
    const auto leaveBy = [&](bool byExitButton) {
        // The way out is chosen before the timer starts, since the timer reads it when the window
        // appears.
        exitButton = byExitButton;
        leave.start(0);
    };
    leaveBy(true);
    // The answer tells whether the program is to end: leaving by the exit button gives false,
    // closing the window gives true.
    QVERIFY(!chooser::RunEditorToPlay());
    leaveBy(false);
    QVERIFY(chooser::RunEditorToPlay());
    // The runner is set outside this object and would outlive the test, so an empty one is put
    // back.
    chooser::SetEditorRunner({});
}

// A full list scrolled down, for the screenshot: the view follows the selection.
void EditorSessionTest::fullListScrolled() {
    QDir().mkpath(QFile::decodeName(m_songs));
    const QStringList artists = {"The Beatles", "Miles Davis", "Nina Simone", "Kraftwerk",
                                 "Fela Kuti",   "Björk",       "Radiohead",   "Aretha Franklin"};
    for (int i = 0; i < 60; ++i) {
        // The number is padded to two digits at both places, "Track 07 - Song number 07", so that
        // the order by name is also the order by number.
        const QByteArray name = QStringLiteral("Track %1 - Song number %1.mp3")
                                    .arg(i + 1, 2, 10, QLatin1Char('0'))
                                    .toUtf8();
        const QByteArray title = QStringLiteral("Song number %1").arg(i + 1).toLatin1();
        // The tag block follows the audio bytes. Its texts are Latin-1, one byte a character,
        // which "Björk" depends on.
        QVERIFY(fixtures::writeBytes(song(name),
                                     fixtures::audioBytes(200) +
                                         fixtures::tagBlock(title, artists[i % 8].toLatin1())));
    }
    m_home->person->folderAnswers.enqueue(QFile::decodeName(m_songs));
    QCursor::setPos(QPoint(0, 599)); // the pointer over none of the buttons
    c_Editor editor;
    runWhileShown(editor, [&] {
        editor.bAddDir_Clicked();
        QCOMPARE(editor.List().LineCount(), 60);
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(&editor.Frm(), Qt::Key_Down);
        }
        QVERIFY(editor.List().ScrollerValue() > 1);
        // The scroller counts from 1, and clicks need rows counted from the top of the view.
        // Taking this line off turns a list line into such a row.
        const int top = editor.List().ScrollerValue() - 1;
        const int from = editor.List().LineSelectedNum();
        clickRow(editor, from - 4 - top, Qt::ShiftModifier);
        QCOMPARE(editor.List().LineSelectedNum(), from - 4);
        // Goes two lines above the range and one below it, so a mark that spreads too far at
        // either end is caught.
        for (int line = from - 6; line <= from + 1; ++line) {
            QCOMPARE(editor.IsMarked(line), line >= from - 4 && line <= from);
        }
        fixture::saveShot(editor.Frm(), QStringLiteral("editor-full-scrolled.png"));
    });
}

void EditorSessionTest::aScanShowsItsRowsAsTheyCome() {
    QDir().mkpath(QFile::decodeName(m_songs));
    for (int i = 0; i < 40; ++i) {
        QVERIFY(fixtures::writeBytes(song(QByteArray::number(100 + i) + ".mp3"),
                                     fixtures::audioBytes(200) + fixtures::tagBlock("T", "A")));
    }
    c_Editor editor;
    editor.Frm().show();
    // Looks at the list whenever the scan lets events through.
    // Songs at which the editor has just shown its rows (it does every ten), fewer than the
    // rows the view shows.
    constexpr int midway = 10;
    QList<int> greenRows; // at midway: which of its rows show text in the list's green
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        if (editor.List().LineCount() == midway && greenRows.isEmpty()) {
            const QImage image = editor.Frm().pList->Image();
            for (int row = 0; row < midway; ++row) {
                if (countNear(image, rowRect(row), ui::RGB(0, 250, 0)) > 10) {
                    greenRows << row;
                }
            }
        }
    });
    look.start(0);
    m_home->person->folderAnswers.enqueue(QFile::decodeName(m_songs));
    editor.bAddDir_Clicked();
    look.stop();
    QCOMPARE(editor.List().LineCount(), 40);
    QList<int> shown; // all but row 0, the selected line, which is drawn in red
    for (int row = 1; row < midway; ++row) {
        shown << row;
    }
    QCOMPARE(greenRows, shown);
}

// The playlists are the user's: the dialogs open in the user's folder, not the program's.
void EditorSessionTest::playlistDialogsOpenInTheUsersFolder() {
    ScriptedInteraction& person = *m_home->person;
    makeTree();
    QTemporaryDir user;
    host::SetUserDataFolder(user.path());
    QVERIFY(QDir().mkpath(host::UserPlaylistFolder()));
    person.folderAnswers.enqueue(QFile::decodeName(m_songs));
    {
        c_Editor editor;
        editor.Frm().show();
        editor.bAddDir_Clicked();
        editor.bLoad_Clicked();
        editor.bSave_Clicked();
    }
    host::SetUserDataFolder(m_home->path());
    const QString expected = QDir(user.filePath(QStringLiteral("PlayList"))).canonicalPath();
    QCOMPARE(person.openRequests.size(), 1);
    QCOMPARE(person.openRequests[0].folder, expected);
    QCOMPARE(person.saveRequests.size(), 1);
    QCOMPARE(QDir(person.saveRequests[0].folder).canonicalPath(), expected);
}

void EditorSessionTest::aListThatCannotBeLoadedIsToldOnceAndTheRowsStay_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder") << "folder"
                              << ":\r\nit is a folder";
    QTest::newRow("no playlist")
        << "binary"
        << ":\r\nit is not a playlist this program reads (it holds binary data).";
}

void EditorSessionTest::aListThatCannotBeLoadedIsToldOnceAndTheRowsStay() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    ScriptedInteraction& person = *m_home->person;
    makeTree();
    const QString path = m_home->playlistFolder() + QStringLiteral("/odd.m3u");
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(fixtures::writeBytes(path, QByteArray("ID3\x03\0\0\0\0\0\0/m/a.mp3\r\n", 20)));
    }
    person.folderAnswers.enqueue(QFile::decodeName(m_songs));
    c_Editor editor;
    editor.Frm().show();
    editor.bAddDir_Clicked();
    const int rows = editor.List().LineCount();
    QVERIFY(rows > 0);
    person.messages.clear();
    person.openAnswers.enqueue({m_home->playlistFolder(), {QStringLiteral("odd.m3u")}});
    editor.bLoad_Clicked();
    QCOMPARE(person.messages.size(), 1);
    QCOMPARE(person.messages[0].text, "Error Reading Playlist file:" + path + why);
    QCOMPARE(editor.List().LineCount(), rows);
}

void EditorSessionTest::everyEditorWindowIsToldToScreenReaders() {
    makeTree();
    ScreenReaderWatch watch;
    c_Editor editor;
    runWhileShown(editor, [&] {
        m_home->person->folderAnswers.enqueue(QFile::decodeName(m_songs));
        editor.bAddDir_Clicked();
        watch.Look();
        f_Edit& dialog = editor.TagDialog();
        QTimer::singleShot(0, &dialog, [&] {
            watch.Look();
            dialog.cmdCancel->click();
        });
        editor.bEdit_Clicked();
        editor.bPlay_Clicked();
        watch.Look();
    });
    for (const char* window : {"f_Editor", "f_Edit", "f_Player"}) {
        QVERIFY2(watch.windows.contains(QLatin1String(window)), window);
    }
    QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(EditorSessionTest)
#include "test_editor_session.moc"

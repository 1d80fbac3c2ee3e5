#include "ScriptedInteraction.h"

#include "host/ProgramFolder.h"
#include "host/QtInteraction.h"
#include "host/Settings.h"
#include "ui/Dialog.h"
#include "ui/SelectFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs the answer on the modal dialog as soon as one is open.
void answerModal(std::function<void(QWidget*)> answer) {
    // Must be called before the dialog is opened, since opening blocks the caller; the timer then
    // fires inside the dialog's own event loop. It lives on the heap because it has to outlast
    // this function.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, because an answer may wait with QTRY_COMPARE, which
            // processes events and would let the timer call it a second time.
            poll->stop();
            // The timer is still emitting its signal here, so it may only be deleted later.
            poll->deleteLater();
            // Turns null if the answer causes the dialog to be destroyed, which keeps the check
            // below from touching a dead widget.
            QPointer<QWidget> dialog = modal;
            answer(modal);
            // An answer that failed, or did not close the dialog, must fail the test rather
            // than leave it waiting in exec() for ever.
            if (dialog && dialog->isVisible()) {
                QTest::qFail("the dialog was still open after the answer", __FILE__, __LINE__);
                if (auto* box = qobject_cast<QDialog*>(dialog.data())) {
                    // Ends exec() so that the test can go on and report the failure just recorded.
                    box->reject();
                }
            }
        }
    });
    poll->start();
}

// Creates an empty file, or empties an existing one. A failed QVERIFY marks the test as failed but
// returns only from this helper.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The default "unset" tells a missing entry apart from a stored "0".
QString customColor(int index) {
    return host::GetSetting(QStringLiteral("Temp"), QStringLiteral("CustomColors"),
                            QString::number(index), QStringLiteral("unset"));
}

} // namespace

class DialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDialogsGiveEmptyResults();
    void openDialogStartsInCurrentFolderAndLeavesItWhereFilesWereChosen();
    void multipleSelectionGivesFolderAndNamesUnjoined();
    void saveDialogStartsInCurrentFolder();
    void customColorsAreReadAndWrittenBackAlsoOnCancel();
    void chosenColorIsReturned();
    void setCurrentFolderTakesOnlyExistingAbsoluteFolders_data();
    void setCurrentFolderTakesOnlyExistingAbsoluteFolders();
    void emptyPathMeansTheMusicFolder();
    void folderBrowserGetsOwnerTitleAndStartFolder();

    void realFolderBrowserShowsFolderPathAsStatus();
    void realFolderBrowserCancelGivesEmpty();
    void realOpenDialogListsExtensionInAnyCase();

private:
    QString m_startFolder;
    QTemporaryDir m_dir;
};

void DialogTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // mkpath also creates Music, the parent folder. Sub is its only entry until a test adds files.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Music/Sub")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("PlayList")));
    m_startFolder = QDir::currentPath();
}

// Runs before every test and every data row, so a folder or colour changed by one does not reach
// the next.
void DialogTest::init() {
    QDir::setCurrent(m_dir.path());
    for (int i = 0; i < 16; ++i) {
        host::SaveSetting(QStringLiteral("Temp"), QStringLiteral("CustomColors"),
                          QString::number(i), QStringLiteral("0"));
    }
}

// Runs after failed tests too. Leaving the temporary folder matters because it is removed when the
// test object goes.
void DialogTest::cleanup() {
    QDir::setCurrent(m_startFolder);
}

void DialogTest::cancelledDialogsGiveEmptyResults() {
    ScopedInteraction scripted;
    cDialog dialog;
    const host::FileFilter mp3s{QStringLiteral("Mp3s"), QStringLiteral("*.mp3")};
    QCOMPARE(dialog.GetSaveName(QStringLiteral("Save Playlist"), mp3s), QString());
    QCOMPARE(dialog.GetOpenName(QStringLiteral("Load Playlist"), mp3s), QString());
    QVERIFY(dialog.GetOpenNames(QStringLiteral("Select an Mp3"), mp3s).IsEmpty());
    QCOMPARE(dialog.PickColor(), -1);
    QCOMPARE(SelectFolder::BrowseForFolder(nullptr, QStringLiteral("Add Folder"), m_dir.path()),
             QString());
    QCOMPARE(QDir::currentPath(), m_dir.path()); // a cancel leaves the current folder
}

void DialogTest::openDialogStartsInCurrentFolderAndLeavesItWhereFilesWereChosen() {
    ScopedInteraction scripted;
    const QString music = m_dir.filePath(QStringLiteral("Music"));
    // The answer lies in Music while the current folder is PlayList, so the checks below can tell
    // the folder the dialog started in from the one it left behind.
    scripted->openAnswers.enqueue({music, {QStringLiteral("Song.m3u")}});
    QDir::setCurrent(m_dir.filePath(QStringLiteral("PlayList")));

    const QString chosen = cDialog().GetOpenName(
        QStringLiteral("Load Playlist"),
        {QStringLiteral("Playlist Files"), QStringLiteral("*.m3u")}, QStringLiteral("x.m3u"));

    QCOMPARE(chosen, music + QStringLiteral("/Song.m3u"));
    QCOMPARE(QDir::currentPath(), music);
    QCOMPARE(scripted->openRequests.size(), 1);
    const host::OpenFileRequest& request = scripted->openRequests.first();
    QCOMPARE(request.title, QStringLiteral("Load Playlist"));
    QCOMPARE(request.filter.description, QStringLiteral("Playlist Files"));
    QCOMPARE(request.filter.pattern, QStringLiteral("*.m3u"));
    QCOMPARE(request.folder, m_dir.filePath(QStringLiteral("PlayList")));
    QCOMPARE(request.initialName, QStringLiteral("x.m3u"));
    QVERIFY(!request.multiple);
}

void DialogTest::multipleSelectionGivesFolderAndNamesUnjoined() {
    ScopedInteraction scripted;
    const QString music = m_dir.filePath(QStringLiteral("Music"));
    const QStringList names{QStringLiteral("a?b.mp3"), QStringLiteral(" spaced .mp3"),
                            QStringLiteral("back\\slash.mp3")};
    scripted->openAnswers.enqueue({music, names});
    scripted->openAnswers.enqueue({QStringLiteral("/"), {QStringLiteral("root.mp3")}});
    const host::FileFilter mp3s{QStringLiteral("Mp3s"), QStringLiteral("*.mp3")};

    const host::FileSelection three = cDialog().GetOpenNames(QStringLiteral("Select an Mp3"), mp3s);
    QCOMPARE(three.folder, music);
    QCOMPARE(three.names, names); // nothing split, trimmed or joined
    QCOMPARE(three.Path(1), music + QStringLiteral("/ spaced .mp3"));
    QCOMPARE(QDir::currentPath(), music);
    QVERIFY(scripted->openRequests.first().multiple);

    const host::FileSelection one = cDialog().GetOpenNames(QStringLiteral("Select an Mp3"), mp3s);
    QCOMPARE(one.names.size(), 1);
    QCOMPARE(one.Path(0), QStringLiteral("/root.mp3")); // no doubled separator at the root
    QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
}

void DialogTest::saveDialogStartsInCurrentFolder() {
    ScopedInteraction scripted;
    const QString target = m_dir.filePath(QStringLiteral("PlayList/mine.m3u"));
    scripted->saveAnswers.enqueue(target);
    // The request is expected to carry this folder, although the call itself passes none.
    QDir::setCurrent(m_dir.filePath(QStringLiteral("PlayList")));

    QCOMPARE(cDialog().GetSaveName(QStringLiteral("Save Playlist"),
                                   {QStringLiteral("PlayList Files"), QStringLiteral("*.m3u")}),
             target);
    QCOMPARE(scripted->saveRequests.size(), 1);
    QCOMPARE(scripted->saveRequests.first().title, QStringLiteral("Save Playlist"));
    QCOMPARE(scripted->saveRequests.first().filter.pattern, QStringLiteral("*.m3u"));
    QCOMPARE(scripted->saveRequests.first().folder, m_dir.filePath(QStringLiteral("PlayList")));
}

void DialogTest::customColorsAreReadAndWrittenBackAlsoOnCancel() {
    ScopedInteraction scripted;
    host::SaveSetting(QStringLiteral("Temp"), QStringLiteral("CustomColors"), QStringLiteral("3"),
                      QStringLiteral("255"));
    host::SaveSetting(QStringLiteral("Temp"), QStringLiteral("CustomColors"), QStringLiteral("15"),
                      QStringLiteral("16777215"));
    // Stands for the colours as the user left them in the dialog. No chosen colour is queued, so
    // the dialog still counts as cancelled.
    QList<std::uint32_t> edited(16, 0);
    edited[0] = 0x00FF00;
    edited[15] = 0x123456;
    scripted->colorCustomAfter = edited;

    QCOMPARE(cDialog().PickColor(), -1);

    QCOMPARE(scripted->colorRequests.size(), 1);
    const host::ColorRequest& shown = scripted->colorRequests.first();
    QCOMPARE(shown.initial, 0u);
    QCOMPARE(shown.custom.size(), 16);
    QCOMPARE(shown.custom[3], 255u);
    QCOMPARE(shown.custom[15], 16777215u);
    QCOMPARE(shown.custom[7], 0u);
    // Stored as decimal text: 0x00FF00 becomes 65280.
    QCOMPARE(customColor(0), QStringLiteral("65280"));
    // Slot 3 held 255 before and 0 in the edited list, so this shows that the whole list is
    // written back, not just the slots with a colour.
    QCOMPARE(customColor(3), QStringLiteral("0"));
    QCOMPARE(customColor(15), QString::number(0x123456));
}

void DialogTest::chosenColorIsReturned() {
    ScopedInteraction scripted;
    scripted->colorAnswers.enqueue(0x3210FFu);
    QCOMPARE(cDialog().PickColor(), 0x3210FF);
    // No edited list was given here, so the slot keeps the value from init.
    QCOMPARE(customColor(5), QStringLiteral("0"));
}

void DialogTest::setCurrentFolderTakesOnlyExistingAbsoluteFolders_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder; "" = unchanged
    QTest::newRow("existing folder")
        << QStringLiteral("@/Music/Sub") << QStringLiteral("Music/Sub");
    // The current folder is reported without a closing slash, so the expected name has none.
    QTest::newRow("trailing slash") << QStringLiteral("@/Music/") << QStringLiteral("Music");
    QTest::newRow("missing folder") << QStringLiteral("@/Nowhere") << QString();
    // The test creates file.txt itself before each row.
    QTest::newRow("a file") << QStringLiteral("@/file.txt") << QString();
    QTest::newRow("relative") << QStringLiteral("Music") << QString();
    // Both Windows forms are expected to leave the current folder as it is.
    QTest::newRow("drive letter") << QStringLiteral("C:\\My Documents") << QString();
    QTest::newRow("drive root") << QStringLiteral("C:\\") << QString();
}

void DialogTest::setCurrentFolderTakesOnlyExistingAbsoluteFolders() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    touch(m_dir.filePath(QStringLiteral("file.txt")));
    // The temporary folder's name is known only at run time, so the rows write @ in its place.
    // Rows without it, such as the relative one, pass through unchanged.
    path.replace(QLatin1Char('@'), m_dir.path());
    SelectFolder::SetCurrentFolder(path);
    // An empty expectation means the folder set by init, that is, no change.
    const QString want = expected.isEmpty() ? m_dir.path() : m_dir.filePath(expected);
    QCOMPARE(QDir::currentPath(), want);
}

void DialogTest::emptyPathMeansTheMusicFolder() {
    SelectFolder::SetCurrentFolder(QString());
    // The canonical path has symbolic links resolved, as the current folder reported by the system
    // does.
    QCOMPARE(QDir::currentPath(), QDir(host::MusicFolder()).canonicalPath());
}

void DialogTest::folderBrowserGetsOwnerTitleAndStartFolder() {
    ScopedInteraction scripted;
    const QString music = m_dir.filePath(QStringLiteral("Music"));
    scripted->folderAnswers.enqueue(music);
    QCOMPARE(SelectFolder::BrowseForFolder(nullptr, QStringLiteral("Add Folder"), m_dir.path()),
             music);
    QCOMPARE(scripted->folderTitles, QStringList{QStringLiteral("Add Folder")});
    QCOMPARE(scripted->folderStartFolders, QStringList{m_dir.path()});
}

void DialogTest::realFolderBrowserShowsFolderPathAsStatus() {
    const QString music = m_dir.filePath(QStringLiteral("Music"));
    const QString sub = m_dir.filePath(QStringLiteral("Music/Sub"));
    QString title;
    QString statusAtStart;
    QString statusAfterSelect;
    answerModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* status = dialog->findChild<QLabel*>(QStringLiteral("folderStatus"));
        QVERIFY(status);
        title = dialog->windowTitle();
        statusAtStart = status->text();
        // The user clicks the subfolder in the list.
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
        statusAfterSelect = status->text();
        const QString shotDir = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR", QDir::tempPath());
        dialog->grab().save(shotDir + QStringLiteral("/folder_browser.png"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString chosen =
        host::QtInteraction().BrowseForFolder(nullptr, QStringLiteral("Add Folder"), music);
    QCOMPARE(title, QStringLiteral("Add Folder"));
    QCOMPARE(statusAtStart, music);
    QCOMPARE(statusAfterSelect, sub);
    QCOMPARE(chosen, sub);
}

void DialogTest::realFolderBrowserCancelGivesEmpty() {
    answerModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(
        host::QtInteraction().BrowseForFolder(nullptr, QStringLiteral("Add Folder"), m_dir.path()),
        QString());
}

void DialogTest::realOpenDialogListsExtensionInAnyCase() {
    const QString music = m_dir.filePath(QStringLiteral("Music"));
    touch(music + QStringLiteral("/a.mp3"));
    touch(music + QStringLiteral("/B.MP3"));
    touch(music + QStringLiteral("/c.txt"));
    QStringList listed;
    answerModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        // The folder is read in the background; wait until its entries are in.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        // The user types both names into the name box. (selectFile() would leave a name box
        // that has the focus alone, and whether it has it yet depends on when the window
        // manager activated the dialog.)
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameBox);
        nameBox->setText(QStringLiteral("\"a.mp3\" \"B.MP3\""));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QDir::setCurrent(music);
    host::OpenFileRequest request;
    request.title = QStringLiteral("Select an Mp3");
    request.filter = {QStringLiteral("Mp3s"), QStringLiteral("*.mp3")};
    request.folder = music;
    request.multiple = true;
    const host::FileSelection chosen = host::QtInteraction().OpenFiles(request);
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("B.MP3"), QStringLiteral("Sub"),
                                  QStringLiteral("a.mp3")}));
    QCOMPARE(chosen.folder, music);
    QCOMPARE(chosen.names, (QStringList{QStringLiteral("a.mp3"), QStringLiteral("B.MP3")}));
}

// Unlike the guiless variant, this main creates a QApplication, which the widgets opened here
// need.
QTEST_MAIN(DialogTest)
#include "test_dialogs.moc"

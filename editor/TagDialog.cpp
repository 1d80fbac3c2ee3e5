/*
 * Loads a song's tag and name into text boxes, waits for the window to be hidden, then writes the
 * tag and renames the file. The buttons other than Apply and Cancel change only the boxes; files
 * are changed in Run alone, after Apply. There the tag is written before the rename, while the old
 * path still holds, and the returned key names the path that results.
 */
#include "editor/TagDialog.h"

#include "editor/RowKey.h"
#include "editor/SongCheck.h"
#include "editor/SongRename.h"
#include "editor/TextTools.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "host/ProgramFolder.h"
#include "host/Units.h"
#include "media/Id3Tag.h"

#include <QFile>

namespace {

const QString kFont = QStringLiteral("Times New Roman");
const QString kTitle = QStringLiteral("Mp3 Editor");

// Returns the control with its own type, so that each member can be created, placed and given its
// font within the initialiser list.
template <typename Control>
Control* placed(Control* control, int x, int y, int w, int h, double points = 12) {
    control->setGeometry(x, y, w, h);
    control->setFont(host::MakeFont(kFont, points));
    return control;
}

} // namespace

f_Edit::f_Edit()
    : QWidget(nullptr, Qt::Dialog),
      Label1(placed(new host::Label(this, QStringLiteral("FileName:")), 4, 2, 79, 21)),
      lPath(placed(new host::Label(this), 92, 2, 461, 23)),
      tFileName(placed(new host::TextBox(this), 36, 24, 513, 29)),
      Label2(placed(new host::Label(this, QStringLiteral("Song Title:")), 2, 60, 93, 23)),
      tSongTitle(placed(new host::TextBox(this, 60), 34, 86, 515, 31)),
      Label3(placed(new host::Label(this, QStringLiteral("Artist:")), 2, 122, 95, 21)),
      tArtist(placed(new host::TextBox(this, 30), 34, 146, 515, 31)),
      cmdCombine(placed(new host::CommandButton(
                            this, QStringLiteral("&Combine Artist and Songtitle to Make FileName")),
                        34, 180, 517, 21)),
      cmdGet(placed(
          new host::CommandButton(this, QStringLiteral("&Get Song Title and Artist From FileName")),
          34, 204, 517, 21)),
      cmdRemove(placed(new host::CommandButton(this, QStringLiteral("&Remove Odd Characters")), 34,
                       228, 517, 21)),
      cmdCapital(
          placed(new host::CommandButton(this, QStringLiteral("&Capitalize")), 34, 252, 517, 21)),
      cmdCancel(
          placed(new host::CommandButton(this, QStringLiteral("&Cancel")), 2, 280, 87, 39, 15.75)),
      cmdApply(placed(new host::CommandButton(this, QStringLiteral("&Apply")), 462, 280, 91, 39,
                      15.75)) {
    setWindowTitle(QStringLiteral("ID3 Tag Editor"));
    setWindowIcon(host::ProgramIcon());
    // The bottom buttons end exactly at this height: 280 + 39 = 319.
    setFixedSize(555, 319);
    connect(cmdApply, &QPushButton::clicked, this, &f_Edit::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &f_Edit::cmdCancel_Click);
    connect(cmdCapital, &QPushButton::clicked, this, &f_Edit::cmdCapital_Click);
    connect(cmdGet, &QPushButton::clicked, this, &f_Edit::cmdGet_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &f_Edit::cmdRemove_Click);
    connect(cmdCombine, &QPushButton::clicked, this, &f_Edit::cmdCombine_Click);
    connect(tFileName, &host::TextBox::Change, this, &f_Edit::tFileName_Change);
}

QString f_Edit::Run(const QByteArray& path) {
    // Closing the window by its frame runs neither button handler, so the session must count as
    // cancelled from the start.
    Cancelled = true;
    // "/music/a.mp3" splits into "/music/" and "a.mp3"; the folder keeps its slash because a name
    // is joined to it by plain concatenation. Without a slash the index is -1, the folder is empty
    // and the name is the whole path.
    const int slash = int(path.lastIndexOf('/'));
    const QByteArray name = path.mid(slash + 1);
    const QByteArray folder = path.left(slash + 1);
    // A playlist may send any file here: one that is not a song is not shown at all.
    if (const QString refusal = editor::NotASongText(path); !refusal.isEmpty()) {
        host::MsgBox(refusal, host::vbExclamation, kTitle);
        return {};
    }
    lPath->setText(QFile::decodeName(folder));

    c_ID3 tag;
    tag.GetIdTagNative(path);
    tArtist->setText(tag.Artist);
    tSongTitle->setText(tag.Title);
    tFileName->setText(editor::ShownName(name));

    show();
    raise();
    activateWindow();
    // Apply and Cancel end this wait by hiding the window; Cancelled then tells them apart.
    host::WaitUntil([this] { return !isVisible(); });

    const QString typed = tFileName->text();
    // The rename uses these bytes and not the box, whose text is decoded for display and may not
    // turn back into the same name.
    const QByteArray newName = editor::NewNameBytes(name, typed);
    tFileName->setText(QFile::decodeName(newName));
    if (Cancelled) {
        return {};
    }

    // The tag object read before the dialog opened is written back with these two fields replaced.
    tag.Title = editor::TrimSpaces(tSongTitle->text());
    tag.Artist = editor::TrimSpaces(tArtist->text());
    // The file may have been replaced while the dialog was open: a tag goes only into a song.
    if (const QString refusal = editor::NotASongText(path); !refusal.isEmpty()) {
        host::MsgBox(refusal, host::vbExclamation, kTitle);
        // Apply was pressed, so the caller still gets a key, for the unchanged path, and the boxes
        // go back to what the file holds.
        tag.GetIdTagNative(path);
        tSongTitle->setText(tag.Title);
        tArtist->setText(tag.Artist);
        return editor::EncodeRowKey(path);
    }
    // A failed write is reported but does not stop the rename below.
    if (!tag.PutIdTagNative(path)) {
        host::MsgBox(QStringLiteral("Could not write the tag of %1: %2.")
                         .arg(QFile::decodeName(name), tag.LastError()),
                     host::vbExclamation, kTitle);
    }
    // The editor's row takes the boxes: they show what the file holds, also where the write
    // failed or the code page had no byte for a character.
    tag.GetIdTagNative(path);
    tSongTitle->setText(tag.Title);
    tArtist->setText(tag.Artist);
    host::DoEvents();
    // The result can be ignored: a rename depends on the folder's permissions, not on the file's
    // write bit.
    editor::ClearReadOnly(path);
    const editor::RenameOutcome renaming = editor::RenameSong(folder, name, newName);
    if (renaming.result == editor::RenameResult::NameTaken ||
        renaming.result == editor::RenameResult::Failed) {
        host::MsgBox(editor::RenameFailureText(name, newName, renaming), host::vbExclamation,
                     kTitle);
    }
    const bool renamed = renaming.result == editor::RenameResult::Renamed;
    // Renaming "a.mp3" to "b.mp3" gives a key for "b.mp3" when it worked and for "a.mp3" when it
    // did not.
    return editor::EncodeRowKey(folder + (renamed ? newName : name));
}

void f_Edit::cmdApply_Click() {
    Cancelled = false;
    hide();
}

void f_Edit::cmdCancel_Click() {
    Cancelled = true;
    hide();
}

void f_Edit::cmdCapital_Click() {
    tSongTitle->setText(editor::CapitalizeText(tSongTitle->text()));
    tArtist->setText(editor::CapitalizeText(tArtist->text()));
    tFileName->setText(editor::CapitalizeText(tFileName->text()));
}

void f_Edit::cmdRemove_Click() {
    tFileName->setText(editor::RemoveOddChars(tFileName->text()));
    tSongTitle->setText(editor::RemoveOddChars(tSongTitle->text()));
    tArtist->setText(editor::RemoveOddChars(tArtist->text()));
}

void f_Edit::cmdGet_Click() {
    const editor::TitleAndArtist found = editor::TitleAndArtistFromName(tFileName->text());
    tSongTitle->setText(found.title);
    tArtist->setText(found.artist);
}

void f_Edit::cmdCombine_Click() {
    // No value means there was nothing to combine; the file name box then keeps its text.
    const std::optional<QString> name = editor::CombineName(tArtist->text(), tSongTitle->text());
    if (!name) {
        host::MsgBox(QStringLiteral("No songtitle or artist to combine."), host::vbInformation,
                     QStringLiteral("Mp3 Editor"));
        return;
    }
    tFileName->setText(*name);
}

void f_Edit::tFileName_Change() {
    const QString text = tFileName->text();
    const QString kept = editor::FilterFileName(text);
    if (kept != text) {
        // The cursor is read before setText, which moves it to the end, and is put back further
        // left by the number of characters removed: 1 removed at position 5 gives 4. The limit of
        // 0 covers more characters removed than stood before the cursor.
        const int cursor = tFileName->cursorPosition() - int(text.size() - kept.size());
        tFileName->setText(kept);
        tFileName->setCursorPosition(std::max(0, cursor));
    }
}

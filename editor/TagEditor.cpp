#include "editor/TagEditor.h"

#include "editor/RowKey.h"
#include "editor/SongCheck.h"
#include "editor/SongRename.h"
#include "editor/TagDialog.h"
#include "editor/TextTools.h"
#include "host/EventPump.h"
#include "host/Interaction.h"
#include "media/Id3Tag.h"

#include <QFile>

namespace {

const QString kTitle = QStringLiteral("Mp3 Editor");

} // namespace

c_Edit::c_Edit() : mFrm(std::make_unique<f_Edit>()) {
    connect(mFrm->cmdCapital, &QPushButton::clicked, this, &c_Edit::cmdCapital_Click);
    connect(mFrm->cmdGet, &QPushButton::clicked, this, &c_Edit::cmdGet_Click);
    connect(mFrm->cmdRemove, &QPushButton::clicked, this, &c_Edit::cmdRemove_Click);
    connect(mFrm->cmdCombine, &QPushButton::clicked, this, &c_Edit::cmdCombine_Click);
    connect(mFrm->tFileName, &host::TextBox::Change, this, &c_Edit::tFileName_Change);
}

c_Edit::~c_Edit() = default;

QString c_Edit::Run(const QByteArray& path) {
    f_Edit& f = *mFrm;
    f.Cancelled = true;
    const int slash = int(path.lastIndexOf('/'));
    const QByteArray name = path.mid(slash + 1);
    const QByteArray folder = path.left(slash + 1);
    // A playlist may send any file here: one that is not a song is not shown at all.
    if (const QString refusal = editor::NotASongText(path); !refusal.isEmpty()) {
        host::MsgBox(refusal, host::vbExclamation, kTitle);
        return {};
    }
    f.lPath->setText(QFile::decodeName(folder));

    // Kept for Apply, which writes the tag's other fields back as they were read here.
    c_ID3 tag;
    tag.GetIdTagNative(path);
    f.tArtist->setText(tag.Artist);
    f.tSongTitle->setText(tag.Title);
    f.tFileName->setText(editor::ShownName(name));

    f.show();
    f.raise();
    f.activateWindow();
    host::WaitUntil([&f] { return !f.isVisible(); });

    const QByteArray newName = editor::NewNameBytes(name, f.tFileName->text());
    f.tFileName->setText(QFile::decodeName(newName));
    if (f.Cancelled) {
        return {};
    }
    return Apply(tag, folder, name, newName);
}

// Writes the boxes' title and artist into the song and renames it; answers its key.
QString c_Edit::Apply(c_ID3& tag, const QByteArray& folder, const QByteArray& name,
                      const QByteArray& newName) {
    const QByteArray path = folder + name;
    tag.Title = editor::TrimSpaces(mFrm->tSongTitle->text());
    tag.Artist = editor::TrimSpaces(mFrm->tArtist->text());
    // The file may have been replaced while the dialog was open: a tag goes only into a song.
    if (const QString refusal = editor::NotASongText(path); !refusal.isEmpty()) {
        host::MsgBox(refusal, host::vbExclamation, kTitle);
        ShowTagOf(tag, path);
        return editor::EncodeRowKey(path);
    }
    if (!tag.PutIdTagNative(path)) {
        host::MsgBox(QStringLiteral("Could not write the tag of %1: %2.")
                         .arg(QFile::decodeName(name), tag.LastError()),
                     host::vbExclamation, kTitle);
    }
    // The editor's row takes the boxes: they show what the file holds, also where the write
    // failed or the code page had no byte for a character.
    ShowTagOf(tag, path);
    host::DoEvents();
    editor::ClearReadOnly(path);
    const editor::RenameOutcome renaming = editor::RenameSong(folder, name, newName);
    if (renaming.result == editor::RenameResult::NameTaken ||
        renaming.result == editor::RenameResult::Failed) {
        host::MsgBox(editor::RenameFailureText(name, newName, renaming), host::vbExclamation,
                     kTitle);
    }
    const bool renamed = renaming.result == editor::RenameResult::Renamed;
    return editor::EncodeRowKey(folder + (renamed ? newName : name));
}

void c_Edit::ShowTagOf(c_ID3& tag, const QByteArray& path) {
    tag.GetIdTagNative(path);
    mFrm->tSongTitle->setText(tag.Title);
    mFrm->tArtist->setText(tag.Artist);
}

void c_Edit::cmdCapital_Click() {
    f_Edit& f = *mFrm;
    f.tSongTitle->setText(editor::CapitalizeText(f.tSongTitle->text()));
    f.tArtist->setText(editor::CapitalizeText(f.tArtist->text()));
    f.tFileName->setText(editor::CapitalizeText(f.tFileName->text()));
}

void c_Edit::cmdRemove_Click() {
    f_Edit& f = *mFrm;
    f.tFileName->setText(editor::RemoveOddChars(f.tFileName->text()));
    f.tSongTitle->setText(editor::RemoveOddChars(f.tSongTitle->text()));
    f.tArtist->setText(editor::RemoveOddChars(f.tArtist->text()));
}

void c_Edit::cmdGet_Click() {
    const editor::TitleAndArtist found = editor::TitleAndArtistFromName(mFrm->tFileName->text());
    mFrm->tSongTitle->setText(found.title);
    mFrm->tArtist->setText(found.artist);
}

void c_Edit::cmdCombine_Click() {
    const std::optional<QString> name =
        editor::CombineName(mFrm->tArtist->text(), mFrm->tSongTitle->text());
    if (!name) {
        host::MsgBox(QStringLiteral("No songtitle or artist to combine."), host::vbInformation,
                     kTitle);
        return;
    }
    mFrm->tFileName->setText(*name);
}

void c_Edit::tFileName_Change() {
    host::TextBox& box = *mFrm->tFileName;
    const QString text = box.text();
    const QString kept = editor::FilterFileName(text);
    if (kept != text) {
        const int cursor = box.cursorPosition() - int(text.size() - kept.size());
        box.setText(kept);
        box.setCursorPosition(std::max(0, cursor));
    }
}

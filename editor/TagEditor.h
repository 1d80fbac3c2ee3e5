#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class c_ID3;
class f_Edit;

// The tag dialog: edits one song's title and artist, written into its ID3v1 tag, and its file
// name, applied by renaming the file in its folder. The window is shown without blocking, so
// the editor stays usable while it is open; one window, reused. The text tools act on its
// boxes.
class c_Edit : public QObject {
    Q_OBJECT

public:
    // Builds the window; does not show it.
    c_Edit();
    ~c_Edit() override;

    // Shows the dialog for the song and returns when it is closed: the row key of the path the
    // file has afterwards, or "" when cancelled (the window's Cancelled says which). A file
    // that does not open as a song is refused with a message, before the dialog shows and
    // again before the rename, and never renamed. A rename that fails is reported with its
    // reason; the key names the file as it really is.
    QString Run(const QByteArray& path);

    f_Edit& Frm() { return *mFrm; }

    void cmdCapital_Click();
    void cmdGet_Click();
    void cmdRemove_Click();
    void cmdCombine_Click();
    void tFileName_Change();

private:
    QString Apply(c_ID3& tag, const QByteArray& folder, const QByteArray& name,
                  const QByteArray& newName);
    void ShowTagOf(c_ID3& tag, const QByteArray& path);

    std::unique_ptr<f_Edit> mFrm;
};

#pragma once

#include "host/Interaction.h"

#include <QString>

// The file and colour dialogs. Each call shows one modal dialog with no owner window; the
// file dialogs open in the process's current folder. Results are full paths, or empty when
// the user cancelled.
class cDialog {
public:
    // A file name to save under (the dialog asks before an existing file is replaced).
    QString GetSaveName(const QString& title, const host::FileFilter& filter);

    // One existing file. The process's current folder is left where it was chosen.
    QString GetOpenName(const QString& title, const host::FileFilter& filter,
                        const QString& initialName = QString());

    // Several files of one folder: the folder and the chosen names, empty when cancelled; with
    // a single file chosen, path(0) is its full path. A Linux file name may hold any character
    // but "/", so the names are handed over as a list, never joined into one string. The
    // process's current folder is left at the folder of the files.
    host::FileSelection GetOpenNames(const QString& title, const host::FileFilter& filter,
                                     const QString& initialName = QString());

    // The chosen colour (0x00BBGGRR), or -1 when cancelled. The dialog's 16 custom colours are
    // kept in the settings and written back as the dialog left them, also on cancel.
    int PickColor();
};

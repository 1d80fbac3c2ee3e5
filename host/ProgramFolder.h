#pragma once

#include <QIcon>
#include <QString>

namespace host {

// The folder of the running executable, unless a test pointed it elsewhere; for the package's
// programs in bin/, the folder they ship in (/usr/share/quizotune).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// A program file named the way the screens name them ("Images\Back.bmp", "\Images\X.bmp",
// "Images\BFF.BMP"): "\" is a separator, and each part is matched without regard to letter
// case. Answers the path found, or the plain joined path when nothing matches.
QString ProgramFile(const QString& name);

// The window icon, from the program's pictures (Images/Icon.png and Images/Icon-32.png).
QIcon ProgramIcon();

// The user's Music folder, or the home folder where there is none.
QString MusicFolder();

} // namespace host

#include "editor/EditorWindow.h"

#include "host/ProgramFolder.h"

namespace {

host::PictureArea* Area(f_Editor* window, int width, int height, double fontPoints) {
    auto* picture = new host::PictureArea(window);
    picture->resize(width, height);
    picture->SetAreaFont(QStringLiteral("Times New Roman"), fontPoints);
    return picture;
}

constexpr double kListFont = 14.25;
// The size at which the captions fit the buttons in the sans-serif face they are drawn in.
constexpr double kButtonFont = 12;
constexpr double kWindowButtonFont = 18;

} // namespace

f_Editor::f_Editor()
    : pList(Area(this, 780, 383, kListFont)), pAddFile(Area(this, 119, 47, kButtonFont)),
      pAddDir(Area(this, 119, 47, kButtonFont)), pEdit(Area(this, 141, 47, kButtonFont)),
      pPlay(Area(this, 141, 47, kButtonFont)), pSave(Area(this, 141, 47, kButtonFont)),
      pLoad(Area(this, 141, 47, kButtonFont)), pMenu(Area(this, 125, 47, kButtonFont)),
      pRemove(Area(this, 103, 47, kButtonFont)), pX(Area(this, 46, 52, kWindowButtonFont)),
      pMin(Area(this, 40, 42, kWindowButtonFont)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(host::ProgramIcon());
    pList->SetReaderRole(QAccessible::List, QStringLiteral("Songs"));
}

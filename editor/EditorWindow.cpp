#include "editor/EditorWindow.h"

#include "host/ProgramFolder.h"

namespace {

host::PictureArea* area(f_Editor* window, int width, int height, double fontPoints) {
    auto* picture = new host::PictureArea(window);
    picture->resize(width, height);
    picture->SetAreaFont(QStringLiteral("Times New Roman"), fontPoints);
    return picture;
}

constexpr double kButtonFont = 14.25;
constexpr double kWindowButtonFont = 18;

} // namespace

f_Editor::f_Editor()
    : pList(area(this, 780, 383, kButtonFont)), pAddFile(area(this, 119, 47, kButtonFont)),
      pAddDir(area(this, 119, 47, kButtonFont)), pEdit(area(this, 141, 47, kButtonFont)),
      pPlay(area(this, 141, 47, kButtonFont)), pSave(area(this, 141, 47, kButtonFont)),
      pLoad(area(this, 141, 47, kButtonFont)), pMenu(area(this, 125, 47, kButtonFont)),
      pRemove(area(this, 103, 47, kButtonFont)), pX(area(this, 46, 52, kWindowButtonFont)),
      pMin(area(this, 40, 42, kWindowButtonFont)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(host::ProgramIcon());
}

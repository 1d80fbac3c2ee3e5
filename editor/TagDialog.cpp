#include "editor/TagDialog.h"

#include "host/ProgramFolder.h"
#include "host/Units.h"
#include "ui/LitButtonStyle.h"
#include "ui/LitFace.h"

namespace {

const QString kFont = QStringLiteral("Times New Roman");

template <typename Control>
Control* Placed(Control* control, int x, int y, int w, int h, double points = 12) {
    control->setGeometry(x, y, w, h);
    control->setFont(host::MakeFont(kFont, points));
    return control;
}

} // namespace

f_Edit::f_Edit()
    : QWidget(nullptr, Qt::Dialog),
      Label1(Placed(new host::Label(this, QStringLiteral("FileName:")), 4, 2, 79, 21)),
      lPath(Placed(new host::Label(this), 92, 2, 461, 23)),
      tFileName(Placed(new host::TextBox(this), 36, 24, 513, 29)),
      Label2(Placed(new host::Label(this, QStringLiteral("Song Title:")), 2, 60, 93, 23)),
      tSongTitle(Placed(new host::TextBox(this, 60), 34, 86, 515, 31)),
      Label3(Placed(new host::Label(this, QStringLiteral("Artist:")), 2, 122, 95, 21)),
      tArtist(Placed(new host::TextBox(this, 30), 34, 146, 515, 31)),
      cmdCombine(Placed(new host::CommandButton(
                            this, QStringLiteral("&Combine Artist and Songtitle to Make FileName")),
                        34, 180, 517, 21)),
      cmdGet(Placed(
          new host::CommandButton(this, QStringLiteral("&Get Song Title and Artist From FileName")),
          34, 204, 517, 21)),
      cmdRemove(Placed(new host::CommandButton(this, QStringLiteral("&Remove Odd Characters")), 34,
                       228, 517, 21)),
      cmdCapital(
          Placed(new host::CommandButton(this, QStringLiteral("&Capitalize")), 34, 252, 517, 21)),
      cmdCancel(
          Placed(new host::CommandButton(this, QStringLiteral("&Cancel")), 2, 280, 87, 39, 15.75)),
      cmdApply(Placed(new host::CommandButton(this, QStringLiteral("&Apply")), 462, 280, 91, 39,
                      15.75)) {
    setWindowTitle(QStringLiteral("ID3 Tag Editor"));
    setWindowIcon(host::ProgramIcon());
    setFixedSize(555, 319);
    ui::DrawButtonsLit(*this, ui::kLitBlue);
    connect(cmdApply, &QPushButton::clicked, this, &f_Edit::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &f_Edit::cmdCancel_Click);
}

void f_Edit::cmdApply_Click() {
    Cancelled = false;
    hide();
}

void f_Edit::cmdCancel_Click() {
    Cancelled = true;
    hide();
}

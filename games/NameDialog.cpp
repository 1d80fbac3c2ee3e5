#include "games/NameDialog.h"

#include "games/NameValidator.h"
#include "games/PlayerName.h"
#include "host/ProgramFolder.h"
#include "host/Units.h"
#include "ui/LitButtonStyle.h"
#include "ui/LitFace.h"

f_High::f_High()
    : QWidget(nullptr, Qt::Dialog), Label1(new host::Label(this)),
      Text1(new host::TextBox(this, games::kMaxNameLength)),
      cmdContinue(new host::CommandButton(this, QStringLiteral("&Continue"), true)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(host::ProgramIcon());
    setFixedSize(538, 155);
    setFont(host::MakeFont(QStringLiteral("Times New Roman"), 12));

    Label1->setText(QStringLiteral("You got a High Score! Please Enter your name below."));
    Label1->setGeometry(10, 12, 515, 25);
    Label1->SetLabelFont(QStringLiteral("Times New Roman"), 12);

    Text1->setGeometry(58, 60, 451, 29);
    Text1->setFont(host::MakeFont(QStringLiteral("Times New Roman"), 14));
    Text1->setValidator(new games::StorableNameValidator(Text1));

    cmdContinue->setGeometry(194, 114, 163, 39);
    cmdContinue->setFont(host::MakeFont(QStringLiteral("MS Sans Serif"), 10));
    // Continue leads on to the screens, so it wears their green.
    ui::DrawButtonsLit(*this, ui::kLitGreen);
}

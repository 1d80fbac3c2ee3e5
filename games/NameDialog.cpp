/*
 * Asks for a high-score name in a dialog and turns what was typed into the name to store. GetName
 * shows the window and waits on its visibility alone, so whatever hides it ends the wait. The
 * validator limits the characters while typing; NameFromEntry tidies the text afterwards.
 */
#include "games/NameDialog.h"

#include "host/EventPump.h"
#include "host/ProgramFolder.h"
#include "host/ScreenPlace.h"
#include "host/Units.h"
#include "media/Windows1252.h"

#include <QValidator>

#include <algorithm>

namespace {

// The file keeps one byte per character, in Windows-1252: the box takes only what the code page
// holds, and no control characters, which would break the file's lines.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Invalid, unlike Intermediate, makes the box refuse the edit, so a bad character never enters
    // the text. An empty input is Acceptable, since NameFromEntry supplies a name for it.
    State validate(QString& input, int&) const override {
        const bool controls = std::any_of(input.cbegin(), input.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        return !controls && media::FitsWindows1252(input) ? Acceptable : Invalid;
    }
};

} // namespace

f_High::f_High()
    : QWidget(nullptr, Qt::Dialog), Label1(new host::Label(this)),
      Text1(new host::TextBox(this, MaxNameLength)),
      cmdContinue(new host::CommandButton(this, QStringLiteral("&Continue"), true)) {
    setWindowTitle(QStringLiteral("Quizotune"));
    setWindowIcon(host::ProgramIcon());
    setFixedSize(538, 155);
    setFont(host::MakeFont(QStringLiteral("Times New Roman"), 12));

    Label1->setText(QStringLiteral("You got a High Score! Please Enter your name below."));
    Label1->setGeometry(10, 12, 515, 25);
    Label1->setLabelFont(QStringLiteral("Times New Roman"), 12);

    Text1->setGeometry(58, 60, 451, 29);
    Text1->setFont(host::MakeFont(QStringLiteral("Times New Roman"), 14));
    Text1->setValidator(new NameValidator(Text1));

    cmdContinue->setGeometry(194, 114, 163, 39);
    cmdContinue->setFont(host::MakeFont(QStringLiteral("MS Sans Serif"), 10));
    connect(cmdContinue, &QPushButton::clicked, this, &f_High::cmdContinue_Click);
}

QString f_High::GetName() {
    // The dialog can be shown again, so the previous player's name must go first.
    Text1->clear();
    move(host::CentredOnScreen(size()));
    show();
    raise();
    activateWindow();
    Text1->setFocus();
    host::WaitUntil([this] { return !isVisible(); });
    // Hiding leaves the text in the box, so it can still be read here.
    return NameFromEntry(Text1->text());
}

QString f_High::NameFromEntry(const QString& typed) {
    // Trimming comes before the test, so three spaces also become "Blank".
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Blank") : name;
}

void f_High::cmdContinue_Click() {
    hide();
}

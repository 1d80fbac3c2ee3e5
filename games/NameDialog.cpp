#include "games/NameDialog.h"

#include "app/host/EventPump.h"
#include "app/host/ProgramFolder.h"
#include "app/host/Units.h"

#include <QGuiApplication>
#include <QRegularExpressionValidator>
#include <QScreen>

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
    // The file keeps one byte per character, so the box takes only what Latin-1 holds (and no
    // control characters, which would break the file's lines).
    Text1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}]*")), Text1));

    cmdContinue->setGeometry(194, 114, 163, 39);
    cmdContinue->setFont(host::MakeFont(QStringLiteral("MS Sans Serif"), 10));
    connect(cmdContinue, &QPushButton::clicked, this, &f_High::cmdContinue_Click);
}

QString f_High::GetName() {
    Text1->clear();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    Text1->setFocus();
    host::WaitUntil([this] { return !isVisible(); });
    return NameFromEntry(Text1->text());
}

QString f_High::NameFromEntry(const QString& typed) {
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Blank") : name;
}

void f_High::cmdContinue_Click() {
    hide();
}

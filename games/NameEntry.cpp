#include "games/NameEntry.h"

#include "games/NameDialog.h"
#include "games/PlayerName.h"
#include "host/EventPump.h"
#include "host/ScreenPlace.h"

c_High::c_High() : mWindow(std::make_unique<f_High>()) {
    connect(mWindow->cmdContinue, &QPushButton::clicked, this, &c_High::cmdContinue_Click);
}

c_High::~c_High() = default;

QString c_High::GetName(const QString& prompt, const QString& suggested) {
    f_High& window = *mWindow;
    window.Label1->setText(prompt);
    window.Text1->setText(suggested);
    window.move(host::CentredOnScreen(window.size()));
    window.show();
    window.raise();
    window.activateWindow();
    window.Text1->setFocus();
    window.Text1->selectAll();
    host::WaitUntil([&window] { return !window.isVisible(); });
    return games::NameFromEntry(window.Text1->text());
}

void c_High::cmdContinue_Click() {
    mWindow->hide();
}

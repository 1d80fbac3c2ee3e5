#pragma once

#include "host/Controls.h"

#include <QString>
#include <QWidget>

// The dialog that asks a player with a new high score for a name.
class f_High : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxNameLength = 15;

    f_High();

    host::Label* Label1;
    host::TextBox* Text1;
    host::CommandButton* cmdContinue;

    // Shows the dialog with an empty name box and waits, letting events run, until Continue
    // (or Enter, or the window's close button) hides it; answers the name as stored.
    QString GetName();

    // The name a typed text stands for: without surrounding spaces, "Blank" when empty.
    static QString NameFromEntry(const QString& typed);

private:
    void cmdContinue_Click();
};

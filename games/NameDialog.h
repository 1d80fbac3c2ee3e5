#pragma once

#include "host/Controls.h"

#include <QWidget>

// The dialog that asks a player with a new high score for a name: the prompt, the name box and
// Continue (the default button, so Enter presses it). Its controller is c_High.
class f_High : public QWidget {
    Q_OBJECT

public:
    f_High();

    host::Label* Label1;
    host::TextBox* Text1;
    host::CommandButton* cmdContinue;
};

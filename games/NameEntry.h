#pragma once

#include <QObject>
#include <QString>

#include <memory>

class f_High;

// Asks for the name of a player with a new high score in the dialog f_High, which it builds
// and owns.
class c_High : public QObject {
    Q_OBJECT

public:
    c_High();
    ~c_High() override;

    // Shows the dialog centred on the screen with Prompt above the name box, which holds
    // Suggested (selected, so that typing replaces it), and waits, letting events run, until
    // Continue (or Enter, or the window's close button) hides it; answers the name as stored.
    QString GetName(const QString& prompt, const QString& suggested = QString());

private:
    void cmdContinue_Click();

    std::unique_ptr<f_High> mWindow;
};

#pragma once

#include "host/Controls.h"
#include "host/Form.h"

namespace host {

// The small "Loading..." window that screens show while they build themselves or prepare
// songs. One shared instance, made on first use.
class f_Load : public Form {
    Q_OBJECT

public:
    f_Load();

    Label* lLoading;

    // Shows the notice centred on the screen with the given text ("Loading..." by default),
    // drawn at once, so a long step behind it does not leave an empty frame.
    void ShowNotice(const QString& text = QStringLiteral("Loading..."));
    // Changes the text of a notice that is up (a scan counting songs), drawn at once.
    void SetNoticeText(const QString& text);
};

f_Load& LoadNotice();
// Releases the shared instance (at shutdown, or between tests); the next use makes a new one.
void ReleaseLoadNotice();

} // namespace host

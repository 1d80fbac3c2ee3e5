/*
 * Carries out the program's prompts, file and colour choices, clock reads and exit through Qt and
 * the C library, behind the Interaction interface.
 */
#pragma once

#include "host/Interaction.h"

namespace host {

// The real interaction: Qt's message boxes and standard dialogs, the system clock.
class QtInteraction final : public Interaction {
public:
    int messageBox(const QString& text, int style, const QString& title) override;
    FileSelection openFiles(const OpenFileRequest& request) override;
    QString saveFileName(const QString& title, const FileFilter& filter,
                         const QString& folder) override;
    // The custom colours in the request are updated even when the user cancels and the result is
    // empty.
    std::optional<std::uint32_t> pickColor(ColorRequest& request) override;
    QString browseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    double secondsSinceMidnight() override;
    std::int64_t monotonicMilliseconds() override;
    [[noreturn]] void exitProgram(int code) override;
};

} // namespace host

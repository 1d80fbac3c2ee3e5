#pragma once

#include "host/Interaction.h"

namespace host {

// The real interaction: Qt's message boxes and standard dialogs, the system clock.
class QtInteraction final : public Interaction {
public:
    int MessageBox(const QString& text, int style, const QString& title) override;
    FileSelection OpenFiles(const OpenFileRequest& request) override;
    QString SaveFileName(const QString& title, const FileFilter& filter,
                         const QString& folder) override;
    std::optional<std::uint32_t> PickColor(ColorRequest& request) override;
    QString BrowseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    double SecondsSinceMidnight() override;
    std::int64_t MonotonicMilliseconds() override;
    [[noreturn]] void ExitProgram(int code) override;
};

} // namespace host

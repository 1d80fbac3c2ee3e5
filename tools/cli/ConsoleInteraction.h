#pragma once

#include "app/host/Interaction.h"

#include <QElapsedTimer>

namespace cli {

// The library's messages go to standard error; there is nobody to answer a dialog, so every
// dialog is cancelled and a Yes/No question is answered No.
class ConsoleInteraction final : public host::Interaction {
public:
    ConsoleInteraction() { m_clock.start(); }

    int messageBox(const QString& text, int style, const QString& title) override;
    host::FileSelection openFiles(const host::OpenFileRequest& request) override;
    QString saveFileName(const QString& title, const host::FileFilter& filter,
                         const QString& folder) override;
    std::optional<std::uint32_t> pickColor(host::ColorRequest& request) override;
    QString browseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    double secondsSinceMidnight() override;
    std::int64_t monotonicMilliseconds() override;
    [[noreturn]] void exitProgram(int code) override;

private:
    QElapsedTimer m_clock;
};

} // namespace cli

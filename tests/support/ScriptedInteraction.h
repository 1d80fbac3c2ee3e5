#pragma once

#include "host/Interaction.h"

#include <QElapsedTimer>
#include <QList>
#include <QQueue>
#include <QString>

#include <cmath>
#include <stdexcept>

// Raised where the program would end, so that a test can see the exit code.
struct ProgramExit : std::runtime_error {
    explicit ProgramExit(int exitCode) : std::runtime_error("program exit"), code(exitCode) {}
    int code;
};

// Stands in for the person at the machine: answers dialogs from queues filled by the test,
// records every message box, and keeps a clock that starts at noon and runs at the real rate;
// a test moves it on with advance().
class ScriptedInteraction final : public host::Interaction {
public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };

    QList<Shown> messages;
    QQueue<int> messageAnswers; // empty: OK, or Yes for a Yes/No box

    QQueue<host::FileSelection> openAnswers; // empty: cancelled
    QList<host::OpenFileRequest> openRequests;
    struct SaveRequest {
        QString title;
        host::FileFilter filter;
        QString folder;
    };
    QList<SaveRequest> saveRequests;
    QQueue<QString> saveAnswers;
    QList<host::ColorRequest> colorRequests; // as each colour dialog was opened
    QQueue<std::optional<std::uint32_t>> colorAnswers;
    QList<std::uint32_t> colorCustomAfter; // when set, the dialog leaves these custom colours
    QQueue<QString> folderAnswers;
    QStringList folderStartFolders;
    QStringList folderTitles;

    void advance(std::int64_t ms) { m_shift += ms; }
    // From now on both clocks move only by advance(), so that a timed answer is timed to the
    // millisecond however slowly the test runs.
    void holdClock() {
        m_shift = MonotonicMilliseconds();
        mHeld = true;
    }
    // Holds the time of day still (the monotonic clock runs on), so that seeding from the
    // clock gives the same random draws every run.
    std::optional<double> frozenSecondsSinceMidnight;

    int MessageBox(const QString& text, int style, const QString& title) override {
        messages.append({text, style, title});
        if (!messageAnswers.isEmpty()) {
            return messageAnswers.dequeue();
        }
        return (style & 0x0F) == host::vbYesNo ? host::vbYes : host::vbOK;
    }
    host::FileSelection OpenFiles(const host::OpenFileRequest& request) override {
        openRequests.append(request);
        return openAnswers.isEmpty() ? host::FileSelection{} : openAnswers.dequeue();
    }
    QString SaveFileName(const QString& title, const host::FileFilter& filter,
                         const QString& folder) override {
        saveRequests.append({title, filter, folder});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    std::optional<std::uint32_t> PickColor(host::ColorRequest& request) override {
        colorRequests.append(request);
        if (!colorCustomAfter.isEmpty()) {
            request.custom = colorCustomAfter;
        }
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    }
    QString BrowseForFolder(QWidget*, const QString& title, const QString& startFolder) override {
        folderTitles.append(title);
        folderStartFolders.append(startFolder);
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }
    double SecondsSinceMidnight() override {
        if (frozenSecondsSinceMidnight) {
            return *frozenSecondsSinceMidnight;
        }
        return std::fmod(12 * 3600.0 + MonotonicMilliseconds() / 1000.0, 86400.0);
    }
    std::int64_t MonotonicMilliseconds() override {
        return (mHeld ? 0 : mClock.elapsed()) + m_shift;
    }
    [[noreturn]] void ExitProgram(int code) override { throw ProgramExit(code); }

private:
    QElapsedTimer mClock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    std::int64_t m_shift = 0;
    bool mHeld = false;
};

// Installs a ScriptedInteraction for the life of a test and puts the previous one back.
class ScopedInteraction {
public:
    ScopedInteraction() {
        auto scripted = std::make_unique<ScriptedInteraction>();
        m_scripted = scripted.get();
        m_previous = host::SetInteraction(std::move(scripted));
    }
    ~ScopedInteraction() { host::SetInteraction(std::move(m_previous)); }
    ScriptedInteraction* operator->() const { return m_scripted; }
    ScriptedInteraction& operator*() const { return *m_scripted; }

private:
    ScriptedInteraction* m_scripted;
    std::unique_ptr<host::Interaction> m_previous;
};

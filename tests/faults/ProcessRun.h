#pragma once

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

// Programs under test, started as processes of their own and killed or waited for.
namespace faults {

// Starts the program; its output goes to the file named (or nowhere). -1 when no process.
inline pid_t Start(const QList<QByteArray>& command, const QByteArray& output = "/dev/null") {
    std::vector<char*> argv;
    for (const QByteArray& word : command) {
        argv.push_back(const_cast<char*>(word.constData()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe between fork and exec.
        const int out = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// How a process ended: its exit code, or -signal when a signal ended it; -1000 when it ran
// past the time limit (it is then killed).
inline int Wait(pid_t pid, int limitMs = -1) {
    int status = 0;
    if (limitMs < 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        for (int waited = 0;; waited += 5) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                break;
            }
            if (waited >= limitMs) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1000;
            }
            ::usleep(5000);
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

inline void SleepMicroseconds(qint64 us) {
    timespec left{time_t(us / 1000000), long(us % 1000000) * 1000};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

} // namespace faults

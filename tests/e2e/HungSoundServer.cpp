// A sound server that hangs: a Unix socket that listens and never accepts, so a client's
// connection waits in its backlog, unanswered, until this program is killed.
//   quizotune-hung-sound-server SOCKET_PATH
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOCKET_PATH\n", argv[0]);
        return 2;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listener < 0 || std::strlen(argv[1]) >= sizeof(address.sun_path)) {
        return 1;
    }
    std::strcpy(address.sun_path, argv[1]);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 8) != 0) {
        std::perror("quizotune-hung-sound-server");
        return 1;
    }
    for (;;) {
        ::pause();
    }
}

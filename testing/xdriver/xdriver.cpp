// X input driver of the Wine bench: injects pointer and key input at the X server with XTest,
// so that Wine sees it as real hardware input, and takes screenshots of the root window.
//
//   xdriver --port-file FILE [--display :N]
//
// Listens on 127.0.0.1 (ephemeral port, written to FILE) and serves any number of clients.
// One command per line; every command is answered with one line, "ok[ ...]" or "err <reason>",
// after the X server has processed the request (XSync).
//
//   ping                 ok
//   move X Y             ok              pointer to root position (X, Y)
//   down B | up B        ok              button B: 1 left, 2 middle, 3 right, 4/5 wheel
//   key NAME             ok              press and release the key with X keysym NAME
//   keydown NAME | keyup NAME
//   pos                  ok X Y MASK     pointer position and X button/modifier mask
//   reset                ok              release every button that is held
//   shot PATH            ok              PNG of the root window (ImageMagick import)
//   size                 ok W H          root window size
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

Display* g_dpy = nullptr;
std::string g_displayName;

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseInt(const std::string& s, long lo, long hi, long* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::string Shot(const std::string& path) {
    pid_t pid = fork();
    if (pid < 0) return "err fork failed";
    if (pid == 0) {
        execlp("import", "import", "-display", g_displayName.c_str(), "-window", "root",
               path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return "err waitpid failed";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "err import failed";
    return "ok";
}

std::string Key(const std::string& name, bool press, bool release) {
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) return "err unknown keysym";
    KeyCode code = XKeysymToKeycode(g_dpy, sym);
    if (code == 0) return "err no keycode";
    if (press) XTestFakeKeyEvent(g_dpy, code, True, CurrentTime);
    if (release) XTestFakeKeyEvent(g_dpy, code, False, CurrentTime);
    XSync(g_dpy, False);
    return "ok";
}

std::string Execute(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);

    if (cmd == "ping") return "ok";
    if (cmd == "move") {
        long x = 0, y = 0;
        if (args.size() != 2 || !ParseInt(args[0], -32768, 32767, &x) ||
            !ParseInt(args[1], -32768, 32767, &y))
            return "err usage: move X Y";
        XTestFakeMotionEvent(g_dpy, -1, static_cast<int>(x), static_cast<int>(y), CurrentTime);
        XSync(g_dpy, False);
        return "ok";
    }
    if (cmd == "down" || cmd == "up") {
        long b = 0;
        if (args.size() != 1 || !ParseInt(args[0], 1, 5, &b)) return "err usage: down|up B";
        XTestFakeButtonEvent(g_dpy, static_cast<unsigned>(b), cmd == "down" ? True : False,
                             CurrentTime);
        XSync(g_dpy, False);
        return "ok";
    }
    if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        if (args.size() != 1) return "err usage: key NAME";
        return Key(args[0], cmd != "keyup", cmd != "keydown");
    }
    if (cmd == "pos" || cmd == "reset") {
        Window root = DefaultRootWindow(g_dpy), rootRet = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(g_dpy, root, &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
        if (cmd == "pos") return "ok " + std::to_string(rx) + " " + std::to_string(ry) + " " +
                                 std::to_string(mask);
        const unsigned masks[] = {Button1Mask, Button2Mask, Button3Mask};
        for (unsigned i = 0; i < 3; ++i) {
            if (mask & masks[i]) XTestFakeButtonEvent(g_dpy, i + 1, False, CurrentTime);
        }
        XSync(g_dpy, False);
        return "ok";
    }
    if (cmd == "size") {
        Screen* s = DefaultScreenOfDisplay(g_dpy);
        return "ok " + std::to_string(WidthOfScreen(s)) + " " + std::to_string(HeightOfScreen(s));
    }
    if (cmd == "shot") {
        std::string path = Trim(line.substr(line.find("shot") + 4));
        if (path.empty()) return "err usage: shot PATH";
        XSync(g_dpy, False);
        return Shot(path);
    }
    return "err unknown command";
}

struct Client {
    int fd;
    std::string buf;
};

bool SendAll(int fd, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
        ssize_t n = send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string portFile;
    const char* display = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--port-file" && i + 1 < argc) {
            portFile = argv[++i];
        } else if (a == "--display" && i + 1 < argc) {
            display = argv[++i];
        } else {
            std::fprintf(stderr, "usage: xdriver --port-file FILE [--display :N]\n");
            return 2;
        }
    }
    if (portFile.empty()) {
        std::fprintf(stderr, "xdriver: --port-file is required\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    g_dpy = XOpenDisplay(display);
    if (!g_dpy) {
        std::fprintf(stderr, "xdriver: cannot open display\n");
        return 1;
    }
    g_displayName = DisplayString(g_dpy);
    int evBase = 0, errBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(g_dpy, &evBase, &errBase, &major, &minor)) {
        std::fprintf(stderr, "xdriver: no XTest extension\n");
        return 1;
    }

    int lfd = socket(AF_INET, SOCK_STREAM, 0);
    if (lfd < 0) {
        std::perror("xdriver: socket");
        return 1;
    }
    int one = 1;
    setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || listen(lfd, 16) < 0) {
        std::perror("xdriver: bind/listen");
        return 1;
    }
    socklen_t len = sizeof addr;
    getsockname(lfd, reinterpret_cast<sockaddr*>(&addr), &len);
    {
        // Write then rename, so a reader never sees a half-written file.
        std::string tmp = portFile + ".tmp";
        FILE* f = std::fopen(tmp.c_str(), "w");
        if (!f) {
            std::perror("xdriver: port file");
            return 1;
        }
        std::fprintf(f, "%u\n", static_cast<unsigned>(ntohs(addr.sin_port)));
        std::fclose(f);
        if (std::rename(tmp.c_str(), portFile.c_str()) != 0) {
            std::perror("xdriver: rename port file");
            return 1;
        }
    }

    std::vector<Client> clients;
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({lfd, POLLIN, 0});
        for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("xdriver: poll");
            return 1;
        }
        if (fds[0].revents & POLLIN) {
            int cfd = accept(lfd, nullptr, nullptr);
            if (cfd >= 0) {
                setsockopt(cfd, IPPROTO_TCP, 1 /* TCP_NODELAY */, &one, sizeof one);
                clients.push_back({cfd, {}});
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Client& c = clients[i - 1];
            char chunk[4096];
            ssize_t n = recv(c.fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                close(c.fd);
                c.fd = -1;
                continue;
            }
            c.buf.append(chunk, static_cast<size_t>(n));
            size_t nl;
            while ((nl = c.buf.find('\n')) != std::string::npos) {
                std::string line = Trim(c.buf.substr(0, nl));
                c.buf.erase(0, nl + 1);
                if (line.empty()) continue;
                if (!SendAll(c.fd, Execute(line) + "\n")) {
                    close(c.fd);
                    c.fd = -1;
                    break;
                }
            }
        }
        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
    }
}

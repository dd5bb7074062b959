#include <winsock2.h>
#include <ws2tcpip.h>

#include "scriv/testing/xinput.h"

#include <cstdio>
#include <cstdlib>

#include "scriv/testing/paths.h"
#include "scriv/testing/pump.h"

namespace scriv::testing {
namespace {

DWORD g_settle = 20;

int ButtonVk(Button b) {
    switch (b) {
        case Button::Left: return VK_LBUTTON;
        case Button::Middle: return VK_MBUTTON;
        case Button::Right: return VK_RBUTTON;
    }
    return VK_LBUTTON;
}

bool KeyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

POINT Cursor() {
    POINT p{-100000, -100000};
    GetCursorPos(&p);
    return p;
}

}  // namespace

XDriver& XDriver::Instance() {
    static XDriver driver;
    return driver;
}

bool XDriver::Connect() {
    if (socket_ != ~uintptr_t(0)) return true;
    std::string port = Env("SCRIV_XDRIVER_PORT");
    if (port.empty()) {
        error_ = "SCRIV_XDRIVER_PORT is not set (no X driver on this bench)";
        return false;
    }
    static bool started = false;
    if (!started) {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            error_ = "WSAStartup failed";
            return false;
        }
        started = true;
    }
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error_ = "socket failed";
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(std::atoi(port.c_str())));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error_ = "cannot connect to the X driver on port " + port;
        closesocket(s);
        return false;
    }
    BOOL one = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    DWORD timeout = 60000;  // screenshots take a while
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    socket_ = static_cast<uintptr_t>(s);
    pending_.clear();
    return true;
}

bool XDriver::Available() { return Connect(); }

std::string XDriver::Command(const std::string& line) {
    if (!Connect()) return "err " + error_;
    SOCKET s = static_cast<SOCKET>(socket_);
    std::string out = line + "\n";
    size_t off = 0;
    while (off < out.size()) {
        int n = ::send(s, out.data() + off, static_cast<int>(out.size() - off), 0);
        if (n <= 0) {
            error_ = "send to the X driver failed";
            closesocket(s);
            socket_ = ~uintptr_t(0);
            return "err " + error_;
        }
        off += static_cast<size_t>(n);
    }
    for (;;) {
        size_t nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string reply = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (reply.rfind("err", 0) == 0) error_ = reply;
            return reply;
        }
        char buf[512];
        int n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0) {
            error_ = "no reply from the X driver";
            closesocket(s);
            socket_ = ~uintptr_t(0);
            return "err " + error_;
        }
        pending_.append(buf, static_cast<size_t>(n));
    }
}

void SetInputSettle(DWORD ms) { g_settle = ms; }

static InputResult Send(const std::string& line) {
    InputResult r;
    std::string reply = XDriver::Instance().Command(line);
    r.sent = reply.rfind("ok", 0) == 0;
    if (!r.sent) r.error = "driver: " + reply;
    return r;
}

static void Finish(InputResult& r, const std::function<bool()>& followed, DWORD timeoutMs,
                   const std::string& what) {
    if (r.sent) {
        r.followed = PumpUntil(followed, timeoutMs);
        PumpFor(g_settle);
        if (!r.followed) r.followed = followed();
        if (!r.followed) r.error = what + " did not take effect in Windows";
    }
    r.cursor = Cursor();
}

InputResult MoveTo(int x, int y, DWORD timeoutMs) {
    InputResult r = Send("move " + std::to_string(x) + " " + std::to_string(y));
    Finish(r, [&] { POINT p = Cursor(); return p.x == x && p.y == y; }, timeoutMs,
           "move to (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return r;
}

static InputResult SetButton(Button b, bool down, DWORD timeoutMs) {
    InputResult r = Send(std::string(down ? "down " : "up ") + std::to_string(static_cast<int>(b)));
    int vk = ButtonVk(b);
    Finish(r, [&] { return KeyHeld(vk) == down; }, timeoutMs,
           std::string("button ") + std::to_string(static_cast<int>(b)) + (down ? " down" : " up"));
    return r;
}

InputResult Press(Button b, DWORD timeoutMs) { return SetButton(b, true, timeoutMs); }
InputResult Release(Button b, DWORD timeoutMs) { return SetButton(b, false, timeoutMs); }

InputResult Click(int x, int y, Button b) {
    InputResult r = MoveTo(x, y);
    if (!r) return r;
    r = Press(b);
    if (!r) return r;
    return Release(b);
}

InputResult Drag(const std::vector<POINT>& path, Button b) {
    InputResult r;
    if (path.empty()) {
        r.error = "empty path";
        return r;
    }
    r = MoveTo(path[0].x, path[0].y);
    if (!r) return r;
    r = Press(b);
    if (!r) return r;
    for (size_t i = 1; i < path.size(); ++i) {
        r = MoveTo(path[i].x, path[i].y);
        if (!r) {
            r.error += " (step " + std::to_string(i) + ")";
            Release(b);
            return r;
        }
    }
    return Release(b);
}

bool TapKey(const std::string& keysym) {
    bool ok = XDriver::Instance().Command("key " + keysym).rfind("ok", 0) == 0;
    PumpFor(g_settle);
    return ok;
}

bool ReleaseAllButtons() {
    bool ok = XDriver::Instance().Command("reset").rfind("ok", 0) == 0;
    PumpUntil([] { return !KeyHeld(VK_LBUTTON) && !KeyHeld(VK_RBUTTON) && !KeyHeld(VK_MBUTTON); },
              1000);
    return ok;
}

std::string Describe(const InputResult& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "pointer at (%ld, %ld)", static_cast<long>(r.cursor.x),
                  static_cast<long>(r.cursor.y));
    std::string s = buf;
    if (!r.sent) s += ", not sent";
    else if (!r.followed) s += ", the pointer did not follow";
    if (!r.error.empty()) s += ": " + r.error;
    return s;
}

}  // namespace scriv::testing

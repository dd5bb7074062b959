// Client of the bench's X input driver (testing/xdriver): real hardware input at the X server,
// which Wine delivers to hooks and windows exactly as from a mouse.
//
// The driver's port comes from SCRIV_XDRIVER_PORT. Every injection pumps this thread's messages
// until Windows agrees (GetCursorPos, GetAsyncKeyState) or a timeout, then for the settle time,
// and reports whether the pointer really followed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scriv::testing {

enum class Button { Left = 1, Middle = 2, Right = 3 };

struct InputResult {
    bool sent = false;      // the driver executed the command
    bool followed = false;  // Windows reports the pointer / button where it was sent
    POINT cursor{};         // GetCursorPos after pumping
    std::string error;      // why not, for test messages
    explicit operator bool() const { return sent && followed; }
};

// The raw driver connection (one per process, connected on first use).
class XDriver {
public:
    static XDriver& Instance();
    bool Available();                          // connects if needed
    std::string Command(const std::string& line);  // the reply line, "err ..." on failure
    const std::string& LastError() const { return error_; }

private:
    XDriver() = default;
    bool Connect();
    uintptr_t socket_ = ~uintptr_t(0);
    std::string error_;
    std::string pending_;
};

// Milliseconds pumped after an injection was seen by Windows (default 20).
void SetInputSettle(DWORD ms);

InputResult MoveTo(int x, int y, DWORD timeoutMs = 2000);
InputResult Press(Button b = Button::Left, DWORD timeoutMs = 2000);
InputResult Release(Button b = Button::Left, DWORD timeoutMs = 2000);
// Move, press, release.
InputResult Click(int x, int y, Button b = Button::Left);
// Move to path[0], press, move through the rest, release. Stops at the first step that fails.
InputResult Drag(const std::vector<POINT>& path, Button b = Button::Left);
// Presses and releases the key with X keysym `keysym` ("Escape", "Return", "a"), then pumps for
// the settle time. False when the driver refused.
bool TapKey(const std::string& keysym);
// Releases every held button (start of a test that must not inherit a held button).
bool ReleaseAllButtons();

// "Left, pointer at (x, y): <error>" for gtest messages.
std::string Describe(const InputResult& r);

}  // namespace scriv::testing

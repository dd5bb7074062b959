// Test windows that record the messages reaching their window procedure, and PE section access.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace scriv::testing {

struct RecordedMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level window (white background) whose client area covers `clientOnScreen`. Records every
// message of its window procedure in `log`; `handler` may answer a message itself (return true and
// set *result), else DefWindowProcA runs.
class RecordingWindow {
public:
    explicit RecordingWindow(RECT clientOnScreen, const char* title = "scriv test window",
                             DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr);
    // A hidden window, e.g. to receive notifications.
    RecordingWindow();
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    std::vector<RecordedMessage> Of(std::initializer_list<UINT> msgs) const;
    size_t Count(UINT msg) const;
    void Clear() { log.clear(); }

    std::vector<RecordedMessage> log;
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> handler;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void Create(RECT rc, const char* title, DWORD style, HWND owner);
    HWND hwnd_ = nullptr;
};

// Client-area point of a screen point.
POINT ToClient(HWND hwnd, POINT screen);

// A section of a loaded module, by name (".shared", ".data", ...): its address in this process,
// its virtual size and its characteristics (IMAGE_SCN_*). data is null when absent.
struct ModuleSection {
    void* data = nullptr;
    size_t size = 0;
    DWORD characteristics = 0;
};
ModuleSection FindModuleSection(HMODULE module, const char* name);

// The names in a loaded module's export table, in table order (sorted by the linker).
std::vector<std::string> ExportNames(HMODULE module);

}  // namespace scriv::testing

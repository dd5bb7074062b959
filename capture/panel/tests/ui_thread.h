// A UI thread for the panel's Wine tests: its own message loop and a hidden window that runs
// closures, so that the test thread can drive the mouse while the menus and dialogs opened on
// this thread run their modal loops.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace scriv::paneltest {

inline constexpr UINT WM_RUN = WM_APP + 7;  // lParam: the const std::function<void()>* to run

class UiThread {
public:
    UiThread() = default;
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;
    ~UiThread() { Stop(); }

    // Starts the thread: `init` runs there once its window exists, before the loop; `filter`
    // sees every message of the loop first and returns true for one it has handled.
    void Start(std::function<void()> init, std::function<bool(MSG&)> filter = {}) {
        init_ = std::move(init);
        filter_ = std::move(filter);
        thread_ = std::thread([this] { Main(); });
        while (!ready_) Sleep(5);
    }
    // Ends the loop and waits for the thread.
    void Stop() {
        if (!thread_.joinable()) return;
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    // Runs f on the thread and waits for it.
    void Run(const std::function<void()>& f) {
        SendMessageA(window_, WM_RUN, 0, reinterpret_cast<LPARAM>(&f));
    }
    // Queues f (which must outlive its run) for the thread's loop and returns at once.
    void Post(const std::function<void()>& f) {
        PostMessageA(window_, WM_RUN, 0, reinterpret_cast<LPARAM>(&f));
    }
    DWORD ThreadId() const { return threadId_; }
    // The hidden window that runs the closures (destroyed with the thread).
    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_RUN) {
            (*reinterpret_cast<const std::function<void()>*>(l))();
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    }
    void Main() {
        threadId_ = GetCurrentThreadId();
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScrivPanelTestThread";
        RegisterClassA(&wc);  // fails harmlessly once registered
        window_ = CreateWindowExA(0, wc.lpszClassName, "ui thread", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        if (init_) init_();
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ready_ = true;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (filter_ && filter_(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DestroyWindow(window_);
    }

    std::function<void()> init_;
    std::function<bool(MSG&)> filter_;
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
    std::atomic<bool> ready_{false};
};

}  // namespace scriv::paneltest

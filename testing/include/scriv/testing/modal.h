// The modal answerer: records every message box or modal dialog the watched thread opens and
// presses the answer the test queued.
//
// A dialog is handled when it is a message box, or it runs a modal loop (seen by a WH_CALLWNDPROC
// hook as the WM_ENTERIDLE its loop sends to the owner), or the filter says so; modeless dialogs
// such as a control panel are left alone. Message boxes are found by a thread timer (every 50 ms,
// dispatched by the box's own modal loop too) once fully initialised; when another thread of the
// process is watched, a WH_CBT hook on it handles them at activation instead.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace scriv::testing {

struct ModalButton {
    int id;
    std::string text;
};

struct ModalRecord {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;                  // message box text; for dialogs the static texts, '\n'-joined
    std::vector<ModalButton> buttons;  // visible buttons, in child order
    int defaultId = 0;                 // DM_GETDEFID
    bool messageBox = false;
    bool queued = false;  // an answer was queued for it (else the default button was pressed)
    int answer = 0;       // the command id pressed

    bool HasButton(const std::string& text) const;
    std::string ButtonTexts() const;  // "OK", "Yes|No"
};

class ModalAnswerer {
public:
    // Watches `threadId` (a thread of this process; 0: the calling thread).
    explicit ModalAnswerer(DWORD threadId = 0);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // Answers in order of appearance. `prepare` runs first (fill an edit control, ...).
    void Queue(int commandId, std::function<void(HWND)> prepare = {});
    // Also handle dialogs for which `filter` returns true (modeless ones included).
    void SetFilter(std::function<bool(HWND)> filter);

    const std::vector<ModalRecord>& Seen() const { return seen_; }
    size_t Pending() const { return queue_.size(); }
    void Clear() { seen_.clear(); }

private:
    struct Answer {
        int id;
        std::function<void(HWND)> prepare;
    };
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK EnumProc(HWND hwnd, LPARAM self);
    void Consider(HWND hwnd);
    bool Wanted(HWND hwnd) const;

    DWORD thread_;
    HHOOK hook_ = nullptr;
    HHOOK idleHook_ = nullptr;
    UINT_PTR timer_ = 0;
    std::deque<Answer> queue_;
    std::vector<ModalRecord> seen_;
    std::vector<HWND> handled_;
    std::vector<HWND> modal_;  // dialogs seen running a modal loop
    std::function<bool(HWND)> filter_;
};

// Caption, text and buttons of a dialog as the answerer records them.
ModalRecord DescribeDialog(HWND dialog);

}  // namespace scriv::testing

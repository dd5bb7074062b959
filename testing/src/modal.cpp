#include "scriv/testing/modal.h"

#include <algorithm>
#include <mutex>

namespace scriv::testing {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr UINT kScanMs = 50;

std::mutex g_mutex;
std::vector<std::pair<DWORD, ModalAnswerer*>> g_answerers;  // by watched thread

ModalAnswerer* ForThread(DWORD thread) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [t, a] : g_answerers)
        if (t == thread) return a;
    return nullptr;
}

std::string ClassOf(HWND hwnd) {
    char buf[64] = {};
    GetClassNameA(hwnd, buf, sizeof buf);
    return buf;
}

std::string TextOf(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(n > 0 ? n : 0));
    return s;
}

std::string WithoutAccelerators(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

bool IsDialog(HWND hwnd) { return ClassOf(hwnd) == "#32770"; }

bool IsMessageBox(HWND hwnd) {
    HWND text = GetDlgItem(hwnd, kMessageBoxTextId);
    return text && ClassOf(text) == "Static";
}

struct ChildScan {
    ModalRecord* rec;
    std::string statics;
};

BOOL CALLBACK ScanChild(HWND child, LPARAM lp) {
    auto* scan = reinterpret_cast<ChildScan*>(lp);
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (!(style & WS_VISIBLE)) return TRUE;
    std::string cls = ClassOf(child);
    if (cls == "Button") {
        LONG type = style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            scan->rec->buttons.push_back({GetDlgCtrlID(child), WithoutAccelerators(TextOf(child))});
    } else if (cls == "Static") {
        LONG type = style & SS_TYPEMASK;
        if (type != SS_ICON && type != SS_BITMAP && type != SS_ENHMETAFILE) {
            std::string t = TextOf(child);
            if (!t.empty()) {
                if (!scan->statics.empty()) scan->statics += '\n';
                scan->statics += t;
            }
        }
    }
    return TRUE;
}

}  // namespace

bool ModalRecord::HasButton(const std::string& t) const {
    return std::any_of(buttons.begin(), buttons.end(), [&](const ModalButton& b) { return b.text == t; });
}

std::string ModalRecord::ButtonTexts() const {
    std::string s;
    for (const ModalButton& b : buttons) {
        if (!s.empty()) s += '|';
        s += b.text;
    }
    return s;
}

ModalRecord DescribeDialog(HWND dialog) {
    ModalRecord rec;
    rec.hwnd = dialog;
    rec.caption = TextOf(dialog);
    rec.messageBox = IsMessageBox(dialog);
    ChildScan scan{&rec, {}};
    EnumChildWindows(dialog, ScanChild, reinterpret_cast<LPARAM>(&scan));
    if (rec.messageBox) {
        rec.text = TextOf(GetDlgItem(dialog, kMessageBoxTextId));
    } else {
        rec.text = scan.statics;
    }
    // The default push button by style (message boxes set no DM_SETDEFID), else DM_GETDEFID.
    for (const ModalButton& b : rec.buttons) {
        HWND h = GetDlgItem(dialog, b.id);
        if (h && (GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            rec.defaultId = b.id;
            break;
        }
    }
    if (!rec.defaultId) {
        LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID && GetDlgItem(dialog, LOWORD(def))) rec.defaultId = LOWORD(def);
    }
    return rec;
}

ModalAnswerer::ModalAnswerer(DWORD threadId) : thread_(threadId ? threadId : GetCurrentThreadId()) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_answerers.emplace_back(thread_, this);
    }
    hook_ = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, thread_);
    idleHook_ = SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, thread_);
    if (thread_ == GetCurrentThreadId()) timer_ = SetTimer(nullptr, 0, kScanMs, TimerProc);
}

ModalAnswerer::~ModalAnswerer() {
    if (timer_) KillTimer(nullptr, timer_);
    if (hook_) UnhookWindowsHookEx(hook_);
    if (idleHook_) UnhookWindowsHookEx(idleHook_);
    std::lock_guard<std::mutex> lock(g_mutex);
    std::erase_if(g_answerers, [this](const auto& e) { return e.second == this; });
}

void ModalAnswerer::Queue(int commandId, std::function<void(HWND)> prepare) {
    std::lock_guard<std::mutex> lock(g_mutex);
    queue_.push_back({commandId, std::move(prepare)});
}

void ModalAnswerer::SetFilter(std::function<bool(HWND)> filter) { filter_ = std::move(filter); }

bool ModalAnswerer::Wanted(HWND hwnd) const {
    if (!IsWindow(hwnd) || !IsDialog(hwnd)) return false;
    if (filter_ && filter_(hwnd)) return true;
    if (IsMessageBox(hwnd)) return true;
    return std::find(modal_.begin(), modal_.end(), hwnd) != modal_.end();
}

void ModalAnswerer::Consider(HWND hwnd) {
    if (std::find(handled_.begin(), handled_.end(), hwnd) != handled_.end()) return;
    if (!Wanted(hwnd)) return;
    handled_.push_back(hwnd);
    ModalRecord rec = DescribeDialog(hwnd);
    Answer answer{0, {}};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!queue_.empty()) {
            answer = std::move(queue_.front());
            queue_.pop_front();
            rec.queued = true;
        }
    }
    if (!rec.queued) answer.id = rec.defaultId ? rec.defaultId : IDCANCEL;
    rec.answer = answer.id;
    if (answer.prepare) answer.prepare(hwnd);
    seen_.push_back(rec);
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(answer.id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd, answer.id)));
}

LRESULT CALLBACK ModalAnswerer::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
    ModalAnswerer* self = ForThread(GetCurrentThreadId());
    if (self && code == HCBT_ACTIVATE && !self->timer_) {
        // Without the thread timer (another thread is watched) this is the only chance. With it,
        // the next scan finds the dialog fully initialised (default button, texts) and visible.
        self->Consider(reinterpret_cast<HWND>(wParam));
    } else if (self && code == HCBT_DESTROYWND) {
        std::erase(self->handled_, reinterpret_cast<HWND>(wParam));
        std::erase(self->modal_, reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
}

// A dialog box's modal loop sends WM_ENTERIDLE (MSGF_DIALOGBOX, dialog) to its owner whenever its
// queue runs empty, after showing the dialog: the sign of a modal dialog, ready to be answered.
LRESULT CALLBACK ModalAnswerer::CallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    ModalAnswerer* self = ForThread(GetCurrentThreadId());
    if (self && code == HC_ACTION) {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_DIALOGBOX && cwp->lParam) {
            HWND dlg = reinterpret_cast<HWND>(cwp->lParam);
            if (std::find(self->modal_.begin(), self->modal_.end(), dlg) == self->modal_.end())
                self->modal_.push_back(dlg);
            self->Consider(dlg);
        }
    }
    return CallNextHookEx(self ? self->idleHook_ : nullptr, code, wParam, lParam);
}

BOOL CALLBACK ModalAnswerer::EnumProc(HWND hwnd, LPARAM self) {
    auto* a = reinterpret_cast<ModalAnswerer*>(self);
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) a->Consider(hwnd);
    return TRUE;
}

void CALLBACK ModalAnswerer::TimerProc(HWND, UINT, UINT_PTR, DWORD) {
    ModalAnswerer* self = ForThread(GetCurrentThreadId());
    if (self) EnumThreadWindows(self->thread_, EnumProc, reinterpret_cast<LPARAM>(self));
}

}  // namespace scriv::testing

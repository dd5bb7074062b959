#include "scriv/testing/window.h"

#include <cstring>

namespace scriv::testing {
namespace {
constexpr char kClass[] = "ScrivTestWindow";

void Register() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    done = true;
}
}  // namespace

RecordingWindow::RecordingWindow(RECT clientOnScreen, const char* title, DWORD style, HWND owner) {
    Create(clientOnScreen, title, style, owner);
}

RecordingWindow::RecordingWindow() { Create(RECT{0, 0, 0, 0}, "scriv hidden window", WS_POPUP, nullptr); }

RecordingWindow::~RecordingWindow() {
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        DestroyWindow(hwnd_);
    }
}

void RecordingWindow::Create(RECT rc, const char* title, DWORD style, HWND owner) {
    Register();
    RECT wr = rc;
    AdjustWindowRectEx(&wr, style, FALSE, 0);
    hwnd_ = CreateWindowExA(0, kClass, title, style & ~WS_VISIBLE, wr.left, wr.top, wr.right - wr.left,
                            wr.bottom - wr.top, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) return;
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    if (style & WS_VISIBLE) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd_);
        UpdateWindow(hwnd_);
    }
}

LRESULT CALLBACK RecordingWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    self->log.push_back({msg, wp, lp});
    LRESULT result = 0;
    if (self->handler && self->handler(msg, wp, lp, &result)) return result;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

std::vector<RecordedMessage> RecordingWindow::Of(std::initializer_list<UINT> msgs) const {
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : log)
        for (UINT want : msgs)
            if (m.msg == want) out.push_back(m);
    return out;
}

size_t RecordingWindow::Count(UINT msg) const {
    size_t n = 0;
    for (const RecordedMessage& m : log) n += m.msg == msg;
    return n;
}

POINT ToClient(HWND hwnd, POINT screen) {
    ScreenToClient(hwnd, &screen);
    return screen;
}

ModuleSection FindModuleSection(HMODULE module, const char* name) {
    ModuleSection out;
    if (!module) return out;
    auto* base = reinterpret_cast<unsigned char*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return out;
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return out;
    IMAGE_SECTION_HEADER* sec = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++sec) {
        char sname[9] = {};
        memcpy(sname, sec->Name, 8);
        if (strcmp(sname, name) == 0) {
            out.data = base + sec->VirtualAddress;
            out.size = sec->Misc.VirtualSize;
            out.characteristics = sec->Characteristics;
            return out;
        }
    }
    return out;
}

std::vector<std::string> ExportNames(HMODULE module) {
    std::vector<std::string> names;
    if (!module) return names;
    auto* base = reinterpret_cast<unsigned char*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.VirtualAddress) return names;
    auto* exp = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* rvas = reinterpret_cast<DWORD*>(base + exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i) names.emplace_back(reinterpret_cast<char*>(base + rvas[i]));
    return names;
}

}  // namespace scriv::testing

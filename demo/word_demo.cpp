// The demo on the simulated Word: Lexink.dll registered as on a user's machine, the host's
// Annotate macro starting annotation mode, and a user session with real input at the X server:
// handwriting, a highlighted line, an erase, Exit on the control panel, an undo, the document
// saved. Writes screenshots of the live ink and of the converted page, and the saved document.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_client.h"
#include "scriv/testing/paths.h"
#include "scriv/testing/screen.h"
#include "scriv/testing/xinput.h"

using namespace hostsim_test;
using nlohmann::json;
namespace st = scriv::testing;

namespace {

int Regsvr32(const std::wstring& args) {
    std::wstring cmd = L"regsvr32.exe /s " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int k = 0; k < ms / 50 && !done(); ++k) pumpFor(50);
    return done();
}

struct Session {
    HostProcess host;
    Obj app, ctl;
    std::string out;

    json Dump() { return json::parse(ctl.call(L"Dump").value.toUtf8()); }
    bool Running() { return ctl.call(L"MacroRunning").value.toInt() != 0; }
    std::wstring UndoList() {
        return app.obj(L"ActiveDocument")
            .obj(L"CustomDocumentProperties")
            .obj(L"Item", {Var(L"UndoAnnotateInk")})
            .s(L"Value");
    }
    POINT PaneOrigin() {
        json d = Dump();
        for (auto& w : d["windows"])
            if (w["document"] == d["activeDocument"])
                return {w["paneOrigin"][0], w["paneOrigin"][1]};
        return {0, 0};
    }
    // The capture library's control panel: the host's top-level window with a toolbar.
    struct PanelSearch {
        DWORD pid;
        HWND found;
    };
    static BOOL CALLBACK FindPanel(HWND w, LPARAM lp) {
        auto* f = reinterpret_cast<PanelSearch*>(lp);
        DWORD p = 0;
        GetWindowThreadProcessId(w, &p);
        if (p == f->pid && IsWindowVisible(w) &&
            FindWindowExA(w, nullptr, TOOLBARCLASSNAMEA, nullptr)) {
            f->found = w;
            return FALSE;
        }
        return TRUE;
    }
    HWND Panel() {
        PanelSearch f{host.pid(), nullptr};
        EnumWindows(&FindPanel, reinterpret_cast<LPARAM>(&f));
        return f.found;
    }
    // Screen rectangle of a toolbar button of the panel. TB_GETRECT writes through a pointer,
    // so across processes it gets one into the host's own memory.
    bool ButtonRect(int command, RECT* rc) {
        HWND panel = Panel();
        HWND bar = panel ? FindWindowExA(panel, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
        if (!bar) return false;
        HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                  FALSE, host.pid());
        if (!proc) return false;
        void* remote = VirtualAllocEx(proc, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
        bool ok = remote && SendMessageA(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(remote)) &&
                  ReadProcessMemory(proc, remote, rc, sizeof(RECT), nullptr);
        if (remote) VirtualFreeEx(proc, remote, 0, MEM_RELEASE);
        CloseHandle(proc);
        if (ok) MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(rc), 2);
        return ok;
    }
    bool ClickTool(int command, const char* what) {
        RECT r;
        if (!ButtonRect(command, &r)) {
            std::printf("  (no control panel: %s skipped)\n", what);
            return false;
        }
        HWND bar = FindWindowExA(Panel(), nullptr, TOOLBARCLASSNAMEA, nullptr);
        POINT at{r.left + 7, (r.top + r.bottom) / 2};
        st::Click(at.x, at.y);
        const bool checkable = command <= 33703;
        const bool took = !checkable || WaitFor([&] {
            return SendMessageA(bar, TB_ISBUTTONCHECKED, command, 0) != 0;
        }, 3000);
        if (!took) {
            // A click that did not take (the panel covered on the X side, say): send the
            // command the button would send, and say so.
            PostMessageA(Panel(), WM_COMMAND, command, 0);
            WaitFor([&] { return SendMessageA(bar, TB_ISBUTTONCHECKED, command, 0) != 0; }, 2000);
        }
        std::printf("  %s on the control panel%s\n", what, took ? "" : " (by its command)");
        return true;
    }
    // Opens a tool's drop-down list with its arrow and clicks entry `row` (25-pixel rows).
    bool ChooseFromList(int command, int row, const char* what) {
        RECT r;
        if (!ButtonRect(command, &r)) return false;
        st::Click(r.right - 4, (r.top + r.bottom) / 2);
        HWND menu = nullptr;
        WaitFor([&] { return (menu = FindWindowA("#32768", nullptr)) && IsWindowVisible(menu); },
                3000);
        if (!menu) return false;
        POINT o{0, 0};
        ClientToScreen(menu, &o);
        st::Click(o.x + 40, o.y + row * 25 + 12);
        WaitFor([&] { return !IsWindowVisible(menu); }, 2000);
        std::printf("  %s from the control panel's list\n", what);
        return true;
    }
    // Waits until the add-in has turned the pending batch into shapes.
    bool WaitConverted(const std::wstring& before) {
        return WaitFor([&] { return UndoList() != before; }, 8000);
    }
};


std::vector<POINT> Shift(std::vector<POINT> pts, POINT by) {
    for (POINT& p : pts) p = {p.x + by.x, p.y + by.y};
    return pts;
}

std::vector<POINT> Row(int x0, int x1, int y, int step) {
    std::vector<POINT> p;
    for (int x = x0; x <= x1; x += step) p.push_back({x, y});
    return p;
}

// Handwritten "Ok!" relative to the word's top-left corner.
std::vector<std::vector<POINT>> Handwriting() {
    std::vector<std::vector<POINT>> strokes;
    std::vector<POINT> o;
    for (int i = 0; i <= 32; ++i) {  // O: an ellipse
        double t = i / 32.0 * 6.2832;
        o.push_back({25 + static_cast<int>(22 * std::sin(t)), 35 - static_cast<int>(30 * std::cos(t))});
    }
    strokes.push_back(o);
    strokes.push_back({{62, 0}, {62, 20}, {63, 45}, {63, 66}});             // k stem
    strokes.push_back({{88, 25}, {76, 37}, {65, 45}, {76, 54}, {90, 66}});  // k arms
    strokes.push_back({{108, 0}, {108, 20}, {107, 40}, {107, 48}});         // ! bar
    strokes.push_back({{107, 64}, {107, 64}});                              // ! dot, a tap
    return strokes;
}

int Play(Session& s) {
    json boxes;
    s.ctl.put(L"Flag", Var(false), {Var(L"bCanUndoScratch")});
    if (!s.ctl.call(L"RunMacro", {Var(L"Annotate")}).ok() ||
        !WaitFor([&] { return s.ctl.call(L"Flag", {Var(L"bCanUndoScratch")}).value.toInt() != 0; },
                 8000)) {
        std::printf("annotation mode did not start\n");
        return 1;
    }
    pumpFor(300);
    std::printf("  Annotate macro: annotation mode on\n");
    const POINT pane = s.PaneOrigin();
    const POINT word{pane.x + 470, pane.y + 130};

    s.ChooseFromList(33701, 2, "pen \"Medium\" chosen");
    s.ChooseFromList(33705, 4, "colour \"Blue\" chosen");
    std::wstring list = s.UndoList();
    for (const auto& stroke : Handwriting()) st::Drag(Shift(stroke, word));
    const bool live = st::Screenshot(s.out + "/word-live-ink.png");
    std::printf("  handwriting with the pen\n");
    if (!s.WaitConverted(list)) std::printf("  (the handwriting was not converted)\n");
    list = s.UndoList();

    s.ClickTool(33702, "highlighter chosen");
    st::Drag(Row(pane.x + 250, pane.x + 560, pane.y + 262, 15));
    std::printf("  highlighted a line of text\n");
    if (!s.WaitConverted(list)) std::printf("  (the highlight was not converted)\n");

    s.ClickTool(33703, "eraser chosen");
    st::Drag({{word.x + 70, word.y + 20}, {word.x + 80, word.y + 40}, {word.x + 96, word.y + 72}});
    pumpFor(2500);  // the batch with the erase command is taken and the ink under it hidden
    std::printf("  erased the arms of the k\n");
    s.ClickTool(33701, "pen chosen again");
    const bool inked = st::Screenshot(s.out + "/word-inked.png");

    s.ClickTool(33709, "Exit pressed");
    if (!WaitFor([&] { return !s.Running(); }, 5000)) std::printf("  (Annotate did not end)\n");

    s.ctl.call(L"ClearBoxes");
    s.ctl.call(L"RunMacro", {Var(L"UndoInkQuick")});
    WaitFor([&] { return !s.Running(); }, 5000);
    std::printf("  UndoInkQuick macro: the last batch (the highlight) taken back; undo list now %ls\n",
                s.UndoList().c_str());
    pumpFor(500);
    const bool final = st::Screenshot(s.out + "/word-final.png");

    std::string docPath = s.out + "/Report.docsim.json";
    std::string dos = st::DosPath(docPath);
    std::wstring wdos(dos.begin(), dos.end());
    const bool saved = s.ctl.call(L"SaveDocument", {Var(wdos)}).ok();

    json d = s.Dump();
    std::printf("  document shapes:\n");
    for (auto& doc : d["documents"]) {
        if (doc["name"] != d["activeDocument"]) continue;
        for (auto& sh : doc["surfaces"][0]["shapes"]) {
            std::printf("    %s%s", sh["name"].get<std::string>().c_str(),
                        sh.value("visible", true) ? "" : " (hidden)");
            if (sh.contains("items")) {
                std::printf(":");
                for (auto& it : sh["items"])
                    std::printf(" %s%s", it["name"].get<std::string>().c_str(),
                                it.value("visible", true) ? "" : "(hidden)");
            }
            std::printf("\n");
        }
    }
    std::printf("wrote:\n");
    if (live) std::printf("  %s/word-live-ink.png\n", s.out.c_str());
    if (inked) std::printf("  %s/word-inked.png\n", s.out.c_str());
    if (final) std::printf("  %s/word-final.png\n", s.out.c_str());
    if (saved) std::printf("  %s\n", docPath.c_str());
    return live && inked && final && saved ? 0 : 1;
}

}  // namespace

int main() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    CoInitialize(nullptr);
    Session s;
    s.out = st::OutDir();
    const std::wstring bin = exeDir();
    if (Regsvr32(L"\"" + bin + L"\\Lexink.dll\"") != 0) {
        std::printf("regsvr32 Lexink.dll failed\n");
        return 1;
    }
    if (!s.host.start(L"--host word --version 11.0")) {
        std::printf("the simulated Word did not start\n");
        return 1;
    }
    s.app = s.host.app;
    s.ctl = s.host.control;
    std::printf("word session: Lexink.dll registered, simulated Word 11.0 started\n");
    int rc = Play(s);
    s.host.stop();
    Regsvr32(L"/u \"" + bin + L"\\Lexink.dll\"");
    return rc;
}

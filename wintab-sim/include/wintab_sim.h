// Test-side access to the simulated tablet (Wintab32.dll of wintab-sim): loads it from the path
// in SCRIV_WINTAB_SIM (set by with-wintab-sim.sh), scripts the pen and reads the call record.
// Once loaded, LoadLibraryA("Wintab32.dll") anywhere in the process finds this module.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "wintab_sim_defs.h"

namespace scriv::wintabsim {

class WintabSim {
public:
    // Loads the simulator; false when this run has none (no SCRIV_WINTAB_SIM) or it fails.
    bool Load() {
        const char* path = std::getenv("SCRIV_WINTAB_SIM");
        if (!path || !*path) return false;
        std::string dos = path;
        if (dos[0] == '/') dos = "Z:" + dos;
        for (char& c : dos)
            if (c == '/') c = '\\';
        module_ = LoadLibraryA(dos.c_str());
        if (!module_) return false;
        Bind(reset_, "WtSimReset");
        Bind(setTablet_, "WtSimSetTablet");
        Bind(pen_, "WtSimPen");
        Bind(events_, "WtSimEvents");
        Bind(context_, "WtSimContext");
        Bind(failOpens_, "WtSimFailOpens");
        return reset_ && setTablet_ && pen_ && events_ && context_ && failOpens_;
    }
    HMODULE Module() const { return module_; }

    void Reset() { reset_(); }
    void SetTablet(LONG extX, LONG extY) { setTablet_(extX, extY); }
    // The next `count` WTOpenA calls fail.
    void FailOpens(LONG count) { failOpens_(count); }
    // The pen at tablet (x, y) with `pressure`; cursor 1 tip, 2 eraser end. Returns the serial,
    // 0 when no enabled context took the packet.
    UINT Pen(int32_t x, int32_t y, uint32_t pressure, uint32_t cursor = 1, HANDLE ctx = nullptr) {
        SimPacket p;
        p.cursor = cursor;
        p.x = x;
        p.y = y;
        p.normalPressure = pressure;
        return pen_(ctx, &p);
    }
    UINT Pen(const SimPacket& p, HANDLE ctx = nullptr) { return pen_(ctx, &p); }
    std::vector<SimEvent> Events() {
        std::vector<SimEvent> out(static_cast<size_t>(events_(nullptr, 0)));
        out.resize(static_cast<size_t>(events_(out.data(), static_cast<int>(out.size()))));
        return out;
    }
    bool Context(uint32_t ctx, LogContextA* out) {
        return context_(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(ctx)), out);
    }

    // The record as words: "open1" (opened disabled; "open1+" enabled, "open!" failed), "on1",
    // "off1", "close1", "post1" (packet posted to context 1), "queue1", "drop"; contexts
    // numbered in the order they were opened (a handle never opened: 0), separated by spaces.
    // `from` skips earlier events.
    static std::string Calls(const std::vector<SimEvent>& events, size_t from = 0) {
        std::vector<uint32_t> opened;
        auto number = [&](uint32_t ctx) {
            if (ctx == 0) return std::string("0");
            for (size_t i = opened.size(); i-- > 0;)
                if (opened[i] == ctx) return std::to_string(i + 1);
            return std::string("0");
        };
        std::string s;
        for (size_t i = 0; i < events.size(); ++i) {
            const SimEvent& e = events[i];
            std::string word;
            switch (e.call) {
                case SimCall::Open:
                    if (e.result) opened.push_back(e.context);
                    word = e.result ? "open" + number(e.context) + (e.arg ? "+" : "") : "open!";
                    break;
                case SimCall::Enable: word = (e.arg ? "on" : "off") + number(e.context) + (e.result ? "" : "!"); break;
                case SimCall::Close: word = "close" + number(e.context) + (e.result ? "" : "!"); break;
                case SimCall::Posted: word = "post" + number(e.context); break;
                case SimCall::Queued: word = "queue" + number(e.context); break;
                case SimCall::Dropped: word = "drop"; break;
            }
            if (i < from) continue;
            if (!s.empty()) s += ' ';
            s += word;
        }
        return s;
    }

private:
    template <typename F>
    void Bind(F& f, const char* name) {
        f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

    HMODULE module_ = nullptr;
    void(__cdecl* reset_)() = nullptr;
    void(__cdecl* setTablet_)(LONG, LONG) = nullptr;
    UINT(__cdecl* pen_)(HANDLE, const SimPacket*) = nullptr;
    int(__cdecl* events_)(SimEvent*, int) = nullptr;
    BOOL(__cdecl* context_)(HANDLE, LogContextA*) = nullptr;
    void(__cdecl* failOpens_)(LONG) = nullptr;
};

}  // namespace scriv::wintabsim

// A scripted stand-in for Wintab32.dll, for the pen hook's own tests only: WTInfoA answers the
// default context's input extents, WTPacket returns the packets the test stored by serial.
#include <windows.h>

#include <cstring>

#include "pen_rules.h"
#include "wintab_defs.h"

namespace {
LONG g_extX = 0, g_extY = 0;
constexpr int kPackets = 64;
struct Stored {
    UINT serial;
    scriv::pentap::PenPacket packet;
    bool used;
} g_packets[kPackets];
}  // namespace

extern "C" {

UINT WINAPI FakeWTInfoA(UINT category, UINT index, LPVOID out) {
    if (category != scriv::wintab::kWtiDefContext || index != 0) return 0;
    scriv::wintab::LogContextA lc{};
    std::strcpy(lc.lcName, "Fake context");
    lc.lcInExtX = g_extX;
    lc.lcInExtY = g_extY;
    if (out) std::memcpy(out, &lc, sizeof lc);
    return sizeof lc;
}

BOOL WINAPI FakeWTPacket(HANDLE, UINT serial, LPVOID out) {
    for (const Stored& s : g_packets) {
        if (s.used && s.serial == serial) {
            if (out) std::memcpy(out, &s.packet, sizeof s.packet);
            return TRUE;
        }
    }
    return FALSE;
}

void __cdecl FakeSetExtents(LONG x, LONG y) {
    g_extX = x;
    g_extY = y;
}

void __cdecl FakeSetPacket(UINT serial, const scriv::pentap::PenPacket* packet) {
    Stored& s = g_packets[serial % kPackets];
    s.serial = serial;
    s.packet = *packet;
    s.used = true;
}

}  // extern "C"

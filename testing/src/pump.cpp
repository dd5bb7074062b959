#include "scriv/testing/pump.h"

namespace scriv::testing {

void PumpPending() {
    MSG msg;
    // Two passes: a message dispatched in the first may post another.
    for (int pass = 0; pass < 2; ++pass) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        PumpPending();
        if (done && done()) return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return done ? done() : false;
        DWORD wait = timeoutMs - elapsed;
        if (wait > 10) wait = 10;  // predicates may change without a message (screen pixels)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms) { PumpUntil({}, ms); }

}  // namespace scriv::testing

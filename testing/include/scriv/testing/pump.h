// Message pumping for tests: hook procedures, timers and injected input all need the
// thread's queue to be serviced.
#pragma once

#include <windows.h>

#include <functional>

namespace scriv::testing {

// Dispatches every message that is queued now (and lets Wine read pending X events).
void PumpPending();

// Pumps messages for `ms` milliseconds.
void PumpFor(DWORD ms);

// Pumps until `done()` holds or `timeoutMs` elapsed; returns the last value of `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000);

}  // namespace scriv::testing

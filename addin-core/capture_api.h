// The capture library as the add-ins call it (SetInkCapture, PollInkStatus, GetInkData,
// InkProcessed), behind an interface so that the loop's logic does not depend on how the
// library is bound.
#pragma once

#include <cstdint>

#include "capture/ink_format.h"

namespace inkcore {

using WindowHandle = uintptr_t;

// SetInkCapture commands and PollInkStatus values: the capture library's own definitions, with
// the names the add-ins use for status 4 and 8.
using CaptureCommand = scriv::InkCommand;
using InkStatus = scriv::InkStatus;
using enum scriv::InkCommand;
using enum scriv::InkStatus;
inline constexpr InkStatus kStatusBatchReady = scriv::kStatusReady;
inline constexpr InkStatus kStatusExit = scriv::kStatusEnded;

class CaptureLibrary {
public:
    virtual ~CaptureLibrary() = default;
    // 1 done, 0 refused or failed (also when the library cannot be loaded).
    virtual int SetInkCapture(WindowHandle window, int command) = 0;
    // A status value; kStatusNotCapturing when the library cannot be loaded.
    virtual int PollInkStatus(WindowHandle window) = 0;
    // The InkBatch header, or null.
    virtual const void* GetInkData(WindowHandle window) = 0;
    virtual int InkProcessed(WindowHandle window) = 0;
};

}  // namespace inkcore

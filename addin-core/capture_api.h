// The capture library as the add-ins call it (SetInkCapture, PollInkStatus, GetInkData,
// InkProcessed), behind an interface so that the loop's logic does not depend on how the
// library is bound.
#pragma once

#include <cstdint>

namespace inkcore {

using WindowHandle = uintptr_t;

// SetInkCapture commands.
enum CaptureCommand : int {
    kCmdStart = 1,
    kCmdStop = 2,
    kCmdSuspend = 3,
    kCmdResume = 4,
    kCmdPassOnOn = 5,
    kCmdPassOnOff = 6,
    kCmdAnywhereOn = 7,
    kCmdAnywhereOff = 8,
};

// PollInkStatus values.
enum InkStatus : int {
    kStatusIdle = 1,
    kStatusDrawing = 2,
    kStatusPending = 3,
    kStatusBatchReady = 4,
    kStatusHandedOut = 5,
    kStatusNotCapturing = 6,
    kStatusButtonDown = 7,
    kStatusExit = 8,
};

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

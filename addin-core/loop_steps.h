// Steps shared by the Word loop and the Excel and PowerPoint loop.
#pragma once

#include "annotate_loop.h"

namespace inkcore {

// After a successful start: pass-on off, CaptureWindow, and the subclass of the target's
// top-level window (returned).
WindowHandle InstallCapture(CaptureLibrary& capture, LoopPlatform& platform, WindowHandle target);

// Document switch: stop on the old target, the focused window becomes the target and
// CaptureWindow, the subclass moves to its top-level window, start on it (result not tested).
void MoveCapture(CaptureLibrary& capture, LoopPlatform& platform, WindowHandle& target,
                 WindowHandle& top);

// The calibration drag: left button down at ref, a move with the button down to ref + (10, 10)
// and the button up there, in the target's client coordinates.
void PostScribbleDrag(LoopPlatform& platform, WindowHandle target, ScreenPoint ref);

}  // namespace inkcore

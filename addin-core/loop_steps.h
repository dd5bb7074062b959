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

// A batch that annotation mode drops (the scribble never appeared, or restarting the capture was
// refused) is still acknowledged: the capture library keeps a handed-out batch across a stop and
// a start and ignores every stroke while one is out, so an unacknowledged batch would leave every
// later annotation mode of the process without ink. The acknowledgement also takes the dropped
// ink off the screen. With the capture stopped, it is started for the acknowledgement (the end
// sequence stops it again).
void AcknowledgeDroppedBatch(CaptureLibrary& capture, WindowHandle target, bool captureStopped);

// A poll that finds a batch handed out outside any batch step acknowledges it, so that the
// capture takes ink again: a refused restart that forgot the target leaves such a batch behind.
void AcknowledgeStrayBatch(CaptureLibrary& capture, WindowHandle target, int status);

}  // namespace inkcore

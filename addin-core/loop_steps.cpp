#include "loop_steps.h"

#include "window_rules.h"

namespace inkcore {

WindowHandle InstallCapture(CaptureLibrary& capture, LoopPlatform& platform, WindowHandle target) {
    capture.SetInkCapture(target, kCmdPassOnOff);
    platform.SetCaptureWindow(target);
    WindowHandle top = platform.TopWindowOf(target);
    platform.Subclass(top);
    return top;
}

void MoveCapture(CaptureLibrary& capture, LoopPlatform& platform, WindowHandle& target,
                 WindowHandle& top) {
    capture.SetInkCapture(target, kCmdStop);
    target = platform.FocusWindow();
    platform.SetCaptureWindow(target);
    platform.Unsubclass(top);
    top = platform.TopWindowOf(target);
    platform.Subclass(top);
    capture.SetInkCapture(target, kCmdStart);
}

void PostScribbleDrag(LoopPlatform& platform, WindowHandle target, ScreenPoint ref) {
    ScreenPoint p1 = platform.ScreenToClient(target, ref);
    ScreenPoint p2 = platform.ScreenToClient(target, {ref.x + 10, ref.y + 10});
    platform.PostMouse(target, kWmLButtonDown, 0, MakeLParam(p1.x, p1.y));
    platform.PostMouse(target, kWmMouseMove, kMkLButton, MakeLParam(p2.x, p2.y));
    platform.PostMouse(target, kWmLButtonUp, 0, MakeLParam(p2.x, p2.y));
}

void AcknowledgeDroppedBatch(CaptureLibrary& capture, WindowHandle target, bool captureStopped) {
    if (captureStopped) capture.SetInkCapture(target, kCmdStart);
    capture.InkProcessed(target);
}

void AcknowledgeStrayBatch(CaptureLibrary& capture, WindowHandle target, int status) {
    if (status == kStatusHandedOut) capture.InkProcessed(target);
}

}  // namespace inkcore

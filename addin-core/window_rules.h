// Portable rules of the host window subclass and the helpers of posted mouse messages.
#pragma once

#include <cstdint>

#include "capture_api.h"

namespace inkcore {

inline uint32_t LoWordOf(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFFu; }

// The lParam of a mouse message for client coordinates (x, y).
inline uint32_t MakeLParam(int32_t x, int32_t y) { return LoWordOf(x) + 65536u * LoWordOf(y); }

// ActivationState values of the subclass.
enum ActivationState : int {
    kJustInstalled = 1,
    kCaptureActive = 2,
    kCaptureSuspended = 3,
};

// Capture commands the subclass sends.
inline constexpr int kCaptureSuspend = kCmdSuspend;
inline constexpr int kCaptureResume = kCmdResume;

enum class ActivationEvent { None, Activate, Deactivate };

// Which event a message of the top window is (msg values as in Win32: WM_ACTIVATEAPP 0x001C,
// WM_SIZE 0x0005). Word acts on any non-zero wParam of WM_ACTIVATEAPP; Excel and PowerPoint on
// the low word being 1 or 0, and also on minimise (SIZE_MINIMIZED 1) and restore (SIZE_RESTORED
// 0, SIZE_MAXIMIZED 2).
ActivationEvent ClassifyActivation(uint32_t message, uint32_t wParam, bool watchSize);

// Next state for an event; *command is the capture command to send, or 0 for none.
int NextActivationState(int state, ActivationEvent event, int* command);

}  // namespace inkcore

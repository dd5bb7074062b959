#include "window_rules.h"

namespace inkcore {

namespace {
constexpr uint32_t kWmSize = 0x0005;
constexpr uint32_t kWmActivateApp = 0x001C;
}  // namespace

ActivationEvent ClassifyActivation(uint32_t message, uint32_t wParam, bool watchSize) {
    if (message == kWmActivateApp) {
        if (!watchSize) return wParam != 0 ? ActivationEvent::Activate : ActivationEvent::Deactivate;
        uint32_t low = wParam & 0xFFFFu;
        if (low == 1) return ActivationEvent::Activate;
        if (low == 0) return ActivationEvent::Deactivate;
        return ActivationEvent::None;
    }
    if (message == kWmSize && watchSize) {
        if (wParam == 1) return ActivationEvent::Deactivate;
        if (wParam == 0 || wParam == 2) return ActivationEvent::Activate;
    }
    return ActivationEvent::None;
}

int NextActivationState(int state, ActivationEvent event, int* command) {
    *command = 0;
    if (event == ActivationEvent::Activate && (state == kJustInstalled || state == kCaptureSuspended)) {
        *command = kCaptureResume;
        return kCaptureActive;
    }
    if (event == ActivationEvent::Deactivate && (state == kJustInstalled || state == kCaptureActive)) {
        *command = kCaptureSuspend;
        return kCaptureSuspended;
    }
    return state;
}

}  // namespace inkcore

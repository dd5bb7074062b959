// Slideink.dll: the PowerPoint add-in's one creatable class SlideinkMain on the shared server
// skeleton, its seven methods forwarded to the add-in core over the PowerPoint bindings.
#include <initguid.h>

#include "Slideink.h"

#include "addin_class.h"
#include "capture_dll.h"
#include "com_server.h"
#include "host_window.h"
#include "ink_erase.h"
#include "ink_store.h"
#include "loop_platform.h"
#include "office_loop.h"
#include "slide_host.h"

namespace {

using namespace inkcore::com;

// The capture library's first build, bound by name at the first call from this library's own
// folder; it stays loaded with the process (it holds the system-wide hooks).
inkcore::CaptureDll& Capture() {
    static inkcore::CaptureDll capture(L"Inklayer.dll");
    return capture;
}

struct SlideinkBinding {
    static const IID* const kIid;

    static void Annotate(IDispatch* ppt, VARIANT_BOOL* bExit, VARIANT_BOOL* bCanUndoScratch,
                         inkcore::WindowHandle& targetWindow) {
        slideink::SlideHost host(ppt, bExit, bCanUndoScratch);
        inkcore::HostWindow().Capture = &Capture();
        // The subclass also suspends on minimise and resumes on restore.
        inkcore::Win32LoopPlatform platform(true);
        inkcore::RunOfficeAnnotate(host, Capture(), platform, targetWindow);
    }
    static void UndoInk(IDispatch* ppt, bool confirm) {
        slideink::SlideHost host(ppt);
        inkcore::UndoInk(host, confirm);
    }
    static void ClearInk(IDispatch* ppt) {
        slideink::SlideHost host(ppt);
        inkcore::ClearInk(host);
    }
    static void FinalizeInk(IDispatch* ppt) {
        slideink::SlideHost host(ppt);
        inkcore::FinalizeInk(host);
    }
    static void RedoInk(IDispatch* ppt) {
        slideink::SlideHost host(ppt);
        inkcore::RedoInk(host);
    }
    static void UndoScratchErase(IDispatch* ppt, VARIANT_BOOL* bCanUndoScratch) {
        slideink::SlideHost host(ppt);
        inkcore::UndoScratchErase(host, *bCanUndoScratch != VARIANT_FALSE);
    }
};
const IID* const SlideinkBinding::kIid = &IID__SlideinkMain;

using SlideinkMain = AddinMain<_SlideinkMain, SlideinkBinding>;

const AddinClassInfo kSlideinkClass{&CLSID_SlideinkMain, &IID__SlideinkMain, L"Inkvane.SlideinkMain",
                                    L"SlideinkMain", &CreateAddinObject<SlideinkMain>};

}  // namespace

extern "C" {
HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    return server::GetClassObject(kSlideinkClass, clsid, riid, out);
}
HRESULT WINAPI DllCanUnloadNow() { return server::CanUnloadNow(); }
HRESULT WINAPI DllRegisterServer() { return server::Register(kSlideinkClass); }
HRESULT WINAPI DllUnregisterServer() { return server::Unregister(kSlideinkClass); }
}

// Gridink.dll: the Excel add-in's one creatable class GridinkMain on the shared server skeleton,
// its seven methods forwarded to the add-in core over the Excel bindings.
#include <initguid.h>

#include "Gridink.h"

#include "addin_class.h"
#include "capture_dll.h"
#include "com_server.h"
#include "excel_host.h"
#include "host_window.h"
#include "ink_erase.h"
#include "ink_store.h"
#include "loop_platform.h"
#include "office_loop.h"

namespace {

using namespace inkcore::com;

// The capture library's second build, bound by name at the first call from this library's own
// folder; it stays loaded with the process (it holds the system-wide hooks).
inkcore::CaptureDll& Capture() {
    static inkcore::CaptureDll capture(L"Inklayer2.dll");
    return capture;
}

struct GridinkBinding {
    static const IID* const kIid;

    static void Annotate(IDispatch* excel, VARIANT_BOOL* bExit, VARIANT_BOOL* bCanUndoScratch,
                         inkcore::WindowHandle& targetWindow) {
        gridink::ExcelHost host(excel, bExit, bCanUndoScratch);
        inkcore::HostWindow().Capture = &Capture();
        inkcore::Win32LoopPlatform platform(true);
        inkcore::RunOfficeAnnotate(host, Capture(), platform, targetWindow);
    }
    static void UndoInk(IDispatch* excel, bool confirm) {
        gridink::ExcelHost host(excel);
        inkcore::UndoInk(host, confirm);
    }
    static void ClearInk(IDispatch* excel) {
        gridink::ExcelHost host(excel);
        inkcore::ClearInk(host);
    }
    static void FinalizeInk(IDispatch* excel) {
        gridink::ExcelHost host(excel);
        inkcore::FinalizeInk(host);
    }
    static void RedoInk(IDispatch* excel) {
        gridink::ExcelHost host(excel);
        inkcore::RedoInk(host);
    }
    static void UndoScratchErase(IDispatch* excel, VARIANT_BOOL* bCanUndoScratch) {
        gridink::ExcelHost host(excel);
        inkcore::UndoScratchErase(host, *bCanUndoScratch != VARIANT_FALSE);
    }
};
const IID* const GridinkBinding::kIid = &IID__GridinkMain;

using GridinkMain = AddinMain<_GridinkMain, GridinkBinding>;

const AddinClassInfo kGridinkClass{&CLSID_GridinkMain, &IID__GridinkMain, L"Inkvane.GridinkMain",
                                   L"GridinkMain", &CreateAddinObject<GridinkMain>};

}  // namespace

extern "C" {
HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    return server::GetClassObject(kGridinkClass, clsid, riid, out);
}
HRESULT WINAPI DllCanUnloadNow() { return server::CanUnloadNow(); }
HRESULT WINAPI DllRegisterServer() { return server::Register(kGridinkClass); }
HRESULT WINAPI DllUnregisterServer() { return server::Unregister(kGridinkClass); }
}

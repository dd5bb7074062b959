// Lexink.dll: the Word add-in's one creatable class LexinkMain on the shared server skeleton,
// its seven methods forwarded to the add-in core over the Word bindings.
#include <initguid.h>

#include "Lexink.h"

#include "addin_class.h"
#include "capture_dll.h"
#include "com_server.h"
#include "host_window.h"
#include "ink_erase.h"
#include "ink_store.h"
#include "loop_platform.h"
#include "word_host.h"

namespace {

using namespace inkcore::com;

// The capture library, bound by name at the first call from this library's own folder; it
// stays loaded with the process (it holds the system-wide hooks).
inkcore::CaptureDll& Capture() {
    static inkcore::CaptureDll capture(L"Inklayer.dll");
    return capture;
}

struct LexinkBinding {
    static const IID* const kIid;

    static void Annotate(IDispatch* word, VARIANT_BOOL* bStart, VARIANT_BOOL* bCanUndoScratch,
                         inkcore::WindowHandle& targetWindow) {
        lexink::WordHost host(word, bStart, bCanUndoScratch);
        inkcore::HostWindow().Capture = &Capture();
        inkcore::Win32LoopPlatform platform;
        inkcore::RunAnnotate(host, Capture(), platform, targetWindow);
    }
    static void UndoInk(IDispatch* word, bool confirm) {
        lexink::WordHost host(word);
        inkcore::UndoInk(host, confirm);
    }
    static void ClearInk(IDispatch* word) {
        lexink::WordHost host(word);
        inkcore::ClearInk(host);
    }
    static void FinalizeInk(IDispatch* word) {
        lexink::WordHost host(word);
        inkcore::FinalizeInk(host);
    }
    static void RedoInk(IDispatch* word) {
        lexink::WordHost host(word);
        inkcore::RedoInk(host);
    }
    static void UndoScratchErase(IDispatch* word, VARIANT_BOOL* bCanUndoScratch) {
        lexink::WordHost host(word);
        inkcore::UndoScratchErase(host, *bCanUndoScratch != VARIANT_FALSE);
    }
};
const IID* const LexinkBinding::kIid = &IID__LexinkMain;

using LexinkMain = AddinMain<_LexinkMain, LexinkBinding>;

const AddinClassInfo kLexinkClass{&CLSID_LexinkMain, &IID__LexinkMain, L"Inkvane.LexinkMain",
                                  L"LexinkMain", &CreateAddinObject<LexinkMain>};

}  // namespace

extern "C" {
HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    return server::GetClassObject(kLexinkClass, clsid, riid, out);
}
HRESULT WINAPI DllCanUnloadNow() { return server::CanUnloadNow(); }
HRESULT WINAPI DllRegisterServer() { return server::Register(kLexinkClass); }
HRESULT WINAPI DllUnregisterServer() { return server::Unregister(kLexinkClass); }
}

// The add-in class shared by the three add-ins: the seven methods of the default interface, in
// table order, each returning S_OK whatever happens and forwarding to the add-in's Binding:
//
//   struct Binding {
//       static const IID* const kIid;
//       static void Annotate(IDispatch* host, VARIANT_BOOL* stopFlag, VARIANT_BOOL* canUndoScratch,
//                            inkcore::WindowHandle& targetWindow);
//       static void UndoInk(IDispatch* host, bool confirm);   // UndoInk, UndoInkQuick
//       static void ClearInk(IDispatch* host);
//       static void FinalizeInk(IDispatch* host);
//       static void RedoInk(IDispatch* host);
//       static void UndoScratchErase(IDispatch* host, VARIANT_BOOL* canUndoScratch);
//   };
//
// Iface is the widl-generated dual interface (_LexinkMain, _GridinkMain, _SlideinkMain); their
// methods have the same signatures. Redo_String_Not_Used is accepted and never read or written.
#pragma once

#include "capture_api.h"
#include "com_server.h"

namespace inkcore::com {

template <class Iface, class Binding>
class AddinMain : public AutomationObject<Iface> {
public:
    AddinMain() : AutomationObject<Iface>(*Binding::kIid) {}

    HRESULT STDMETHODCALLTYPE Annotate(IDispatch** host, VARIANT_BOOL* stopFlag,
                                       VARIANT_BOOL* canUndoScratch) override {
        return NoThrow([&] {
            if (stopFlag && canUndoScratch) Binding::Annotate(Host(host), stopFlag, canUndoScratch, TargetWindow);
        });
    }
    HRESULT STDMETHODCALLTYPE UndoInk(IDispatch** host, BSTR*) override {
        return NoThrow([&] { Binding::UndoInk(Host(host), true); });
    }
    HRESULT STDMETHODCALLTYPE UndoInkQuick(IDispatch** host, BSTR*) override {
        return NoThrow([&] { Binding::UndoInk(Host(host), false); });
    }
    HRESULT STDMETHODCALLTYPE ClearInk(IDispatch** host, BSTR*) override {
        return NoThrow([&] { Binding::ClearInk(Host(host)); });
    }
    HRESULT STDMETHODCALLTYPE FinalizeInk(IDispatch** host, BSTR*) override {
        return NoThrow([&] { Binding::FinalizeInk(Host(host)); });
    }
    HRESULT STDMETHODCALLTYPE RedoInk(IDispatch** host, BSTR*) override {
        return NoThrow([&] { Binding::RedoInk(Host(host)); });
    }
    HRESULT STDMETHODCALLTYPE UndoScratchErase(IDispatch** host, VARIANT_BOOL* canUndoScratch) override {
        return NoThrow([&] {
            if (canUndoScratch) Binding::UndoScratchErase(Host(host), canUndoScratch);
        });
    }

    // The window on which Annotate started the capture; zero until then, kept afterwards.
    WindowHandle TargetWindow = 0;

private:
    static IDispatch* Host(IDispatch** host) { return host ? *host : nullptr; }
};

}  // namespace inkcore::com

// The host side of the macro files: commands that create the add-in class by its ProgID and
// call one of its methods with the host object and the by-reference flags a macro keeps.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "object.h"

namespace scriv::hostsim {

class WinHost;

class MacroRunner {
public:
    explicit MacroRunner(WinHost& h);
    ~MacroRunner();

    // The macro's variables, passed by reference to the add-in.
    VARIANT_BOOL bStart = VARIANT_FALSE;          // Word's stop flag (True while inking)
    VARIANT_BOOL bExit = VARIANT_FALSE;           // Excel's and PowerPoint's
    VARIANT_BOOL bCanUndoScratch = VARIANT_FALSE;
    BSTR redoNotUsed = nullptr;
    std::string progId;

    // Runs one macro to its end (Annotate returns when inking ends). "StopInk" only clears
    // the stop flag. With preset, Annotate sets the stop flag to "go on" first.
    void run(const std::string& name, bool preset);
    bool running() const { return !active_.empty(); }
    nlohmann::json state() const;
    VARIANT_BOOL* flag(const std::string& name);

private:
    WinHost& host_;
    std::vector<std::string> active_;
    std::string last_;
    long lastResult_ = 0;
    int completed_ = 0;
};

// The control object of tests and the demo (see README.md).
ObjectPtr makeControl(WinHost& h);

}  // namespace scriv::hostsim

// A simulated Word with Lexink registered: start and stop the host, run the macros, draw strokes
// with the real pointer and read the document back through the control object.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_client.h"
#include "scriv/testing/process.h"
#include "scriv/testing/xinput.h"

namespace e2e {

using hostsim_test::Obj;
using hostsim_test::Var;
using nlohmann::json;

using scriv::testing::Regsvr32;
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) { return hostsim_test::waitFor(done, ms); }
// One straight stroke from (x0, y0) to (x1, y1) in `steps` moves.
inline std::vector<POINT> Line(int x0, int y0, int x1, int y1, int steps = 8) {
    return hostsim_test::straightPath({x0, y0}, {x1, y1}, steps);
}

// Registers Lexink.dll for the lifetime of the object.
class Registration {
public:
    Registration();
    ~Registration();
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

class WordSession {
public:
    bool Start(const wchar_t* version);
    void Stop();
    ~WordSession() { Stop(); }

    json Dump();
    json ActiveDoc();
    json TopShapes() { return ActiveDoc()["surfaces"][0]["shapes"]; }
    bool Running();
    bool CanUndoScratch();
    std::wstring Property(const wchar_t* name);
    void SetProperty(const wchar_t* name, const wchar_t* value);
    POINT PaneOrigin();
    SIZE PaneSize();
    // Starts Annotate and waits until the capture is on; false when it did not start.
    bool StartInking();
    // Clears bStart and waits for Annotate to end; false when it did not.
    bool StopInking(int ms = 4000);
    bool Draw(const std::vector<POINT>& path, std::string* why = nullptr);
    bool WaitForBatch(const std::wstring& before, int ms = 8000);

    hostsim_test::HostProcess host;
    Obj app, ctl;
};

}  // namespace e2e

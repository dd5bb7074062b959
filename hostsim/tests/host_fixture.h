// Fixture of the simulated hosts' own Wine tests: one host process per test, its Application and
// control objects and its document pane, and the calls the cases of every host make.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host_client.h"
#include "scriv/testing/paths.h"
#include "scriv/testing/screen.h"

namespace hostsim_test {

class HostTest : public ::testing::Test {
protected:
    HostProcess host;
    Obj app, ctl;
    HWND pane = nullptr;

    // Starts hostsim.exe with args and reaches its objects and pane; a fatal failure when not.
    void startHost(const std::wstring& args) {
        ASSERT_TRUE(host.start(args)) << "hostsim.exe did not come up";
        app = host.app;
        ctl = host.control;
        pane = reinterpret_cast<HWND>(static_cast<intptr_t>(ctl.i(L"PaneWindow")));
        ASSERT_TRUE(IsWindow(pane));
    }
    void TearDown() override { host.stop(); }

    // Shapes.AddPolyline (the points by parameter name, or positional), then the shape's Name.
    static Obj addPolyline(const Obj& shapes, const std::wstring& name, std::vector<std::pair<float, float>> pts,
                           bool positional = false) {
        Result r = positional ? shapes.call(L"AddPolyline", {Var::points(pts)})
                              : shapes.call(L"AddPolyline", {}, {{L"SafeArrayOfPoints", Var::points(pts)}});
        EXPECT_TRUE(r.ok()) << std::hex << r.hr;
        Obj s(r.value.disp());
        if (s) { EXPECT_EQ(s.put(L"Name", Var(name)), S_OK); }
        return s;
    }
    static void setLine(const Obj& shape, float weight, int rgb) {
        shape.obj(L"Line").put(L"Weight", Var(weight));
        shape.obj(L"Line").obj(L"ForeColor").put(L"RGB", Var(rgb));
    }
    // Runs what the host has queued (posted input, tools), then again after a pause.
    void settle() {
        ctl.call(L"Pump");
        pumpFor(150);
        ctl.call(L"Pump");
    }
    // Settles, then saves the screen as test-out/<file>.
    void screenshot(const char* file) {
        settle();
        pumpFor(300);
        std::string out = scriv::testing::OutDir() + "/" + file;
        EXPECT_TRUE(scriv::testing::Screenshot(out)) << out;
        std::printf("screenshot: %s\n", out.c_str());
    }
};

}  // namespace hostsim_test

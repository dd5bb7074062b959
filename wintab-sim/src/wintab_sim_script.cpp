// WintabSimScript.exe: the simulated tablet's script channel from the command line, for tests
// that drive a program in another process. Loads the simulator named by SCRIV_WINTAB_SIM.
//   WintabSimScript pen X Y PRESSURE [CURSOR]   the pen reports; exit code: the serial, 0 dropped
//   WintabSimScript tablet EXTX EXTY            the tablet's extents
//   WintabSimScript reset                       closes every context, clears the record
//   WintabSimScript calls                       prints the record (WintabSim::Calls)
// Exit code 255: usage or no simulator.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wintab_sim.h"

int main(int argc, char** argv) {
    scriv::wintabsim::WintabSim sim;
    if (argc < 2 || !sim.Load()) {
        std::fprintf(stderr, "usage: WintabSimScript pen|tablet|reset|calls ... (with SCRIV_WINTAB_SIM)\n");
        return 255;
    }
    const char* cmd = argv[1];
    auto num = [&](int i) { return i < argc ? std::atol(argv[i]) : 0L; };
    if (!std::strcmp(cmd, "pen") && argc >= 5)
        return static_cast<int>(sim.Pen(num(2), num(3), static_cast<uint32_t>(num(4)),
                                        argc > 5 ? static_cast<uint32_t>(num(5)) : 1u));
    if (!std::strcmp(cmd, "tablet") && argc == 4) {
        sim.SetTablet(num(2), num(3));
        return 0;
    }
    if (!std::strcmp(cmd, "reset")) {
        sim.Reset();
        return 0;
    }
    if (!std::strcmp(cmd, "calls")) {
        std::printf("%s\n", scriv::wintabsim::WintabSim::Calls(sim.Events()).c_str());
        return 0;
    }
    std::fprintf(stderr, "WintabSimScript: unknown command %s\n", cmd);
    return 255;
}

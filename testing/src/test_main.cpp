// main() of the Wine tests (target scriv_testing_main).
#include <gmock/gmock.h>
#include <windows.h>

int main(int argc, char** argv) {
    // No crash or critical-error boxes over the screen under test.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

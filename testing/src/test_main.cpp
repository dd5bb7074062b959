// main() of the Wine tests (targets scriv_testing_main and, with SCRIV_TEST_MAIN_OLE,
// scriv_testing_ole_main).
#include <gmock/gmock.h>
#include <windows.h>
#if SCRIV_TEST_MAIN_OLE
#include <ole2.h>
#endif

int main(int argc, char** argv) {
    // No crash or critical-error boxes over the screen under test.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleMock(&argc, argv);
#if SCRIV_TEST_MAIN_OLE
    // The test thread in a single-threaded apartment with OLE, as a host's main thread.
    OleInitialize(nullptr);
#endif
    int rc = RUN_ALL_TESTS();
#if SCRIV_TEST_MAIN_OLE
    OleUninitialize();
#endif
    return rc;
}

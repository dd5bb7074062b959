// Resource numbers of Gridink.dll.
#pragma once

// The type library (type TYPELIB).
#define IDR_GRIDINK_TYPELIB 1
// The default interface's IID, 16 bytes in GUID layout (type RCDATA).
#define IDR_GRIDINK_IID 2

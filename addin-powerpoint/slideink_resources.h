// Resource numbers of Slideink.dll.
#pragma once

// The type library (type TYPELIB).
#define IDR_SLIDEINK_TYPELIB 1
// The default interface's IID, 16 bytes in GUID layout (type RCDATA).
#define IDR_SLIDEINK_IID 2

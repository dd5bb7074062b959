// Resource numbers of Lexink.dll.
#pragma once

// The type library (type TYPELIB).
#define IDR_LEXINK_TYPELIB 1
// The default interface's IID, 16 bytes in GUID layout (type RCDATA).
#define IDR_LEXINK_IID 2

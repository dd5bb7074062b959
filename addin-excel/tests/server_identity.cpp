// Gridink.dll's identities and the methods of _GridinkMain, as Excel's macros call them.
#include "addin_identity.h"

const AddinIdentity kAddin = {
    L"Gridink.dll",
    L"{C2ED8647-75A5-425F-A074-5D0659422CB2}",
    L"{0671C136-901F-4892-BB8E-9F19705749B1}",
    L"{4114AD67-812E-4988-8FA0-D95270D6107C}",
    L"Inkvane.GridinkMain",
    "GridinkMain",
    "_GridinkMain",
    "Inkvane Component for Excel",
    {
        {"Annotate", 0x60030000, {{"ExcelObj", VT_DISPATCH}, {"bExit", VT_BOOL}, {"bCanUndoScratch", VT_BOOL}}},
        {"UndoInk", 0x60030002, {{"ExcelObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"UndoInkQuick", 0x60030003, {{"ExcelObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"ClearInk", 0x60030004, {{"ExcelObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"FinalizeInk", 0x60030005, {{"ExcelObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"RedoInk", 0x60030007, {{"ExcelObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"UndoScratchErase", 0x60030010, {{"ExcelObj", VT_DISPATCH}, {"bCanUndoScratch", VT_BOOL}}},
    },
};

// Lexink.dll's identities and the methods of _LexinkMain, as Word's macros call them.
#include "addin_identity.h"

const AddinIdentity kAddin = {
    L"Lexink.dll",
    L"{0D0B1DBC-8A27-4A70-A8CF-7E124C7857BD}",
    L"{3DE3668D-DB02-45CF-93BA-612A333E26C5}",
    L"{786F268B-C839-4080-BCCB-AD4C9A164B44}",
    L"Inkvane.LexinkMain",
    "LexinkMain",
    "_LexinkMain",
    "Inkvane Component for Word",
    {
        {"Annotate", 0x60030000, {{"WordObj", VT_DISPATCH}, {"bStart", VT_BOOL}, {"bCanUndoScratch", VT_BOOL}}},
        {"UndoInk", 0x60030002, {{"WordObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"UndoInkQuick", 0x60030003, {{"WordObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"ClearInk", 0x60030004, {{"WordObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"FinalizeInk", 0x60030005, {{"WordObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"RedoInk", 0x60030007, {{"WordObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"UndoScratchErase", 0x60030010, {{"WordObj", VT_DISPATCH}, {"bCanUndoScratch", VT_BOOL}}},
    },
};

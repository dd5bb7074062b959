// Slideink.dll's identities and the methods of _SlideinkMain, as PowerPoint's macros call them.
#include "addin_identity.h"

const AddinIdentity kAddin = {
    L"Slideink.dll",
    L"{99BFC199-D4B4-40F9-8CD0-9E980F329C7A}",
    L"{42FF9B88-656A-4A5A-9110-5DC885708A84}",
    L"{BE4D9CF6-A158-4A6A-9375-C63E0A86AF82}",
    L"Inkvane.SlideinkMain",
    "SlideinkMain",
    "_SlideinkMain",
    "Inkvane Component for PowerPoint",
    {
        {"Annotate", 0x60030000, {{"PPObj", VT_DISPATCH}, {"bExit", VT_BOOL}, {"bCanUndoScratch", VT_BOOL}}},
        {"UndoInk", 0x60030002, {{"PPObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"UndoInkQuick", 0x60030003, {{"PPObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"ClearInk", 0x60030004, {{"PPObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"FinalizeInk", 0x60030005, {{"PPObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"RedoInk", 0x60030007, {{"PPObj", VT_DISPATCH}, {"Redo_String_Not_Used", VT_BSTR}}},
        {"UndoScratchErase", 0x60030018, {{"PPObj", VT_DISPATCH}, {"bCanUndoScratch", VT_BOOL}}},
    },
};

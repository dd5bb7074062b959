// Command ids, list ids and entry kinds of the control panel's tools. Portable.
#pragma once

#include <cstdint>

namespace scriv {

enum ListId : uint32_t {
    kListPen = 33701,
    kListHighlighter = 33702,
    kListEraser = 33703,
    kListWidth = 33704,
    kListColor = 33705,
};

// Toolbar commands; 33701..33705 are the list ids.
enum PanelCommand : int {
    kCmdPen = 33701,
    kCmdHighlighter = 33702,
    kCmdEraser = 33703,
    kCmdWidth = 33704,
    kCmdColor = 33705,
    kCmdProfile = 33706,
    kCmdModeToggle = 33707,
    kCmdAbout = 33708,
    kCmdExit = 33709,
};

inline constexpr int kMenuCommandFirst = 32700;  // + table index
inline constexpr int kMenuCommandLast = 32799;

// Kind flags: which attributes an entry carries.
enum KindBits : uint32_t {
    kKindTip = 0x01,
    kKindOpacity = 0x02,
    kKindEraseMode = 0x04,
    kKindColor = 0x08,
    kKindWidth = 0x10,
    kKindEraseSize = 0x20,
    kKindPenMark = 0x40,
    kKindCustomize = 0x80,
    kKindMoreWidthsBit = 0x100,
    kKindMoreColorsBit = 0x200,
};

// Whole kind values.
enum EntryKind : uint32_t {
    kEntryEnd = 0,
    kEntryPen = 0x5B,
    kEntryHighlighter = 0x1B,
    kEntryEraser = 0x24,
    kEntryWidth = 0x30,
    kEntryColor = 0x08,
    kEntryMoreWidths = 0x130,
    kEntryMoreColors = 0x208,
    kEntryCustomize = 0x80,
};

// Toolbar images of the mode toggle.
inline constexpr int kImageInkOverText = 6;
inline constexpr int kImageInkOverPaper = 9;

inline constexpr int kFlowInkOverText = 1;
inline constexpr int kFlowInkOverPaper = 2;

}  // namespace scriv

// The ink window's tool state and what the control panel may ask of the ink window.
// Portable: no windows.h.
#pragma once

#include <cstdint>

namespace scriv {

// Tool style block copied in one piece into bytes 8..27 of every ink stroke record.
struct InkStyle {
    uint32_t InkColor = 0;     // COLORREF 0x00BBGGRR
    uint8_t InkWidth = 1;      // pixels
    uint8_t reserved13 = 1;
    uint8_t reserved14 = 0;    // lands on the record's erased flag: always 0 here
    uint8_t reserved15 = 0;
    uint32_t InkTip = 2;       // 1 ball, 2 rectangle
    uint32_t reserved20 = 1;
    uint8_t InkOpacity = 255;  // 255 pen; <= 128 draws as highlighter
    uint8_t reserved25[3] = {0, 0, 0};
};
static_assert(sizeof(InkStyle) == 20, "InkStyle is a 20-byte block");

enum ToolModeValue : int32_t { kToolInk = 2, kToolErase = 4, kToolPenEraser = 12 };
enum EraseModeValue : int32_t { kEraseRect = 4, kEraseLasso = 5 };

inline bool IsHighlighter(uint8_t opacity) { return opacity <= 128; }

// Written by the control panel's tool model, read by the ink window when it draws or erases.
struct ToolAttributes {
    InkStyle style;
    int32_t EraseMode = kEraseRect;
    uint32_t EraseSize = 1;  // 8-bit value kept in a 32-bit field
    int32_t ToolMode = kToolInk;
};

// Operations the ink window offers its control panel.
class InkWindowLink {
public:
    virtual ToolAttributes& Tools() = 0;
    virtual void SetToolCursor(bool rebuild) = 0;
    virtual int CaptureStatus() const = 0;  // 1..8 as PollInkStatus reports them
    virtual void SetExitPending() = 0;
    virtual void SetStatusEnded() = 0;      // status 8
    virtual void MovePanelToStoredPosition() = 0;

protected:
    ~InkWindowLink() = default;
};

}  // namespace scriv

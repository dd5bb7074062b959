// The tool menus built from the preset table, and how one entry is measured and drawn.
// Portable: no windows.h.
#pragma once

#include <cstdint>
#include <vector>

#include "settings/profile_record.h"

namespace scriv {

inline constexpr int kToolMenuObjects = 6;

struct MenuEntry {
    bool separator = false;
    int index = -1;     // table index; -1 for a separator
    int commandId = 0;  // 32700 + index
    bool greyed = false;
};

struct MenuPopup {
    uint32_t listId = 0;
    std::vector<MenuEntry> entries;
};

struct MenuLayout {
    std::vector<MenuPopup> popups;  // in table order; popup i is the list 33701 + i
    struct Choice {
        uint32_t listId;
        int index;
    };
    std::vector<Choice> choices;  // checked entries, in table order
};

// Writes the end marker into slot `count` (at most slot 63) and counts it, then walks the table.
MenuLayout BuildMenuLayout(ToolItem* table, int& count);

struct Size {
    int cx = 0;
    int cy = 0;
};
// item null: a separator.
Size MeasureToolItem(const ToolItem* item);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

enum class Sample { None, RectIcon, LassoIcon, Bar };

// Every step of painting one entry, in order.
struct ItemDrawPlan {
    Rect fill;           // 0xF7F8F9
    Rect gutter;         // 0xD1D8DB, no outline
    bool frame = false;  // red one-pixel frame
    Rect frameRect;
    Sample sample = Sample::None;
    int iconX = 0, iconY = 0;
    Rect bar;
    uint32_t barColor = 0;
    bool greyText = false;  // text colour 0xC8C8C8
    int textX = 0, textY = 0;
    bool selection = false;  // mask-pen rectangle
    Rect selectionRect;
};

inline constexpr uint32_t kMenuBackground = 0xF7F8F9;
inline constexpr uint32_t kMenuGutter = 0xD1D8DB;
inline constexpr uint32_t kMenuFrame = 0x0000FF;
inline constexpr uint32_t kMenuGreyText = 0xC8C8C8;
inline constexpr uint32_t kSelectionBrush = 0xD2BDB6;
inline constexpr uint32_t kSelectionPen = 0x6A240A;

// selected: the item is selected; fullOrSelect: the draw action is a full draw or a selection
// change.
ItemDrawPlan PlanToolItemDraw(const ToolItem& e, Rect r, bool greyed, bool selected,
                              bool fullOrSelect);

}  // namespace scriv

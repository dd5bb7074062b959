#include "tools/menu_model.h"

#include <algorithm>
#include <cstring>

#include "tools/tool_ids.h"

namespace scriv {

MenuLayout BuildMenuLayout(ToolItem* table, int& count) {
    count = std::clamp(count, 0, kToolSlots - 1);
    ToolItem& end = table[count];
    end.listId = 0;
    end.kind = kEntryEnd;
    std::strcpy(end.name, "The End");
    end.checked = 0;
    ++count;

    MenuLayout layout;
    uint32_t prevList = 0;
    int object = -1;
    MenuPopup current;
    for (int i = 0; i < kToolSlots; ++i) {
        const ToolItem& e = table[i];
        if (e.listId != prevList) {
            if (prevList != 0 && object >= 0) layout.popups.push_back(std::move(current));
            current = MenuPopup{};
            ++object;
            if (object >= kToolMenuObjects) break;  // no menu object left for a further list
            current.listId = e.listId;
            prevList = e.listId;
        }
        if (e.listId == 0) break;
        if (e.checked) layout.choices.push_back({e.listId, i});
        if (e.kind == kEntryMoreWidths || e.kind == kEntryMoreColors || (e.kind & kKindCustomize))
            current.entries.push_back(MenuEntry{true, -1, 0, false});
        current.entries.push_back(MenuEntry{false, i, kMenuCommandFirst + i, e.enabled == 0});
    }
    return layout;
}

Size MeasureToolItem(const ToolItem* item) {
    if (!item) return Size{0, 2};
    const int len = static_cast<int>(strnlen(item->name, sizeof item->name));
    return Size{std::min(7 * len + 20, 200), 25};
}

ItemDrawPlan PlanToolItemDraw(const ToolItem& e, Rect r, bool greyed, bool selected,
                              bool fullOrSelect) {
    ItemDrawPlan p;
    p.fill = r;
    p.gutter = Rect{r.left, r.top - 1, r.left + 25, r.bottom + 1};
    const bool customize = (e.kind & kKindCustomize) != 0;
    if (e.checked && !customize) {
        p.frame = true;
        p.frameRect = Rect{r.left + 1, r.top + 1, r.left + 24, r.bottom - 1};
    }
    if (e.kind == kEntryEnd || e.kind == kEntryCustomize) {
        p.sample = Sample::None;
    } else if (e.kind == kEntryEraser) {
        if (e.eraseMode == 4 && e.enabled)
            p.sample = Sample::RectIcon;
        else if (e.eraseMode == 5)
            p.sample = Sample::LassoIcon;
        p.iconX = r.left + 1;
        p.iconY = r.top + 1;
    } else {
        p.sample = Sample::Bar;
        p.barColor = (e.kind & kKindColor) ? e.color : 0x000000;
        const int h = (e.kind & (kKindWidth | kKindEraseSize)) ? e.width : 20;
        const int centre = (p.gutter.top + p.gutter.bottom) / 2;
        p.bar = Rect{p.gutter.left + 3, centre - h / 2, p.gutter.right - 3, centre - h / 2 + h};
    }
    p.greyText = greyed;
    p.textX = r.left + 28;
    p.textY = r.top + (r.Height() - 14) / 2;
    if (selected && fullOrSelect) {
        p.selection = true;
        p.selectionRect = r;
        if (e.checked) p.selectionRect.left = r.left + 24;
    }
    return p;
}

}  // namespace scriv

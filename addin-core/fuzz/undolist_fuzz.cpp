// Fuzz target of the undo and redo list parser and rewriter. The first byte picks a number to
// push, the rest is the list as a document could hold it. Violated invariants abort.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "undo_list.h"

using namespace inkcore;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const long number = static_cast<long>(data[0]) * 8191 + 1;
    const std::string list(reinterpret_cast<const char*>(data + 1), size - 1);

    // Trim: a prefix of the input, within the limit, idempotent, cut only at a bar.
    std::string trimmed = TrimUndoList(list);
    Check(trimmed.size() <= kUndoListLimit);
    Check(StartsWith(list, trimmed));
    Check(TrimUndoList(trimmed) == trimmed);
    if (list.size() <= kUndoListLimit) Check(trimmed == list);

    // Push: within the limit, the new number stays first and is the next base number.
    std::string pushed = PushUndoEntry(list, number);
    Check(pushed.size() <= kUndoListLimit);
    const std::string entry = std::to_string(number) + "|";
    Check(StartsWith(pushed, std::to_string(number)));
    if (pushed.find('|') != std::string::npos) Check(UndoBaseNumber(pushed) == number);
    if (entry.size() + list.size() <= kUndoListLimit) Check(pushed == entry + list);

    // Head and drop agree with each other.
    UndoHead h = ParseUndoHead(list);
    std::string dropped = DropFirstUndoEntry(list);
    Check(h.hasEntry == (list.find('|') != std::string::npos));
    if (h.hasEntry) {
        Check(dropped.size() < list.size() && EndsWith(list, dropped));
        Check(list[list.size() - dropped.size() - 1] == '|');
        Check(ParseUndoHead(dropped).hasEntry == h.hasNext);
        if (h.last) Check(StartsWith(list, std::to_string(*h.last)) || list[0] == '0');
    } else {
        Check(dropped.empty());
    }
    // The walk's temporary entry replaces the newest by a lower one without growing the list.
    if (h.hasEntry && h.last && *h.last > 0) {
        std::string lowered = PrependUndoEntry(dropped, *h.last - 1);
        Check(lowered.size() <= list.size());
        Check(UndoBaseNumber(lowered) == *h.last - 1);
    }

    // Numbers: only decimal digits within 32 bits, and they print back without leading zeros.
    if (auto n = ParseListNumber(list)) {
        Check(*n >= 0);
        std::string_view digits = list;
        while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
        Check(std::to_string(*n) == digits);
    }

    // Redo tokens: split and prepend are inverse.
    RedoHead r = SplitRedoHead(list);
    if (list.find('#') != std::string::npos) {
        Check(r.head + "#" + r.rest == list);
    } else {
        Check(r.head == list && r.rest.empty());
    }
    if (list.size() == 1 || (list.size() > 1 && list[1] == '#')) {
        RedoHead again = SplitRedoHead(PrependRedoToken(list, 'S'));
        Check(again.head == "S" && again.rest == list);
    }
    return 0;
}

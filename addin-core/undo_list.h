// The undo and redo lists kept as custom document properties.
//
// Undo list: batch numbers, newest first, each followed by "|" ("18|11|5|"), at most 255
// characters. Redo list: one-character tokens, newest first, each followed by "#" ("1#S#1#").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace inkcore {

inline constexpr size_t kUndoListLimit = 255;

// A list number: decimal digits only, at most 2^31 - 1; nullopt for anything else, so that a
// hand-edited list leaves the caller's previous value in place.
std::optional<long> ParseListNumber(std::string_view text);

// The newest entry of an undo list and the one after it.
struct UndoHead {
    bool hasEntry = false;       // the list has a "|"
    std::optional<long> last;    // the number before the first "|"
    bool hasNext = false;        // there is a second "|"
    std::optional<long> next;    // the number between the first and the second "|"
};
UndoHead ParseUndoHead(std::string_view list);

// Number for the next batch's base: the number before the first "|", 0 when the list is empty
// or that number cannot be read.
long UndoBaseNumber(std::string_view list);

// Applies the 255-character rule: while longer, cut just before the last "|". A list without
// any "|" that is still too long is cut at the limit.
std::string TrimUndoList(std::string list);

// number + "|" in front of list, then trimmed.
std::string PushUndoEntry(std::string_view list, long number);

// The text after the first "|"; empty when there is none.
std::string DropFirstUndoEntry(std::string_view list);

// number + "|" in front of list (a temporary entry of the walk; not trimmed, never longer than
// the entry it replaces plus the one it drops).
std::string PrependUndoEntry(std::string_view list, long number);

// token + "#" in front of the redo list.
std::string PrependRedoToken(std::string_view redo, char token);

struct RedoHead {
    std::string head;  // text before the first "#" (the whole list when there is none)
    std::string rest;  // text after it
};
RedoHead SplitRedoHead(std::string_view redo);

}  // namespace inkcore

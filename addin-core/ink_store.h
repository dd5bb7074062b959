// The ink commands over the undo and redo lists kept in the document: the undo walk, redo,
// clear and finalize.
#pragma once

#include <string>

#include "ink_host.h"

namespace inkcore {

// Answers of AskInkAction.
enum InkAction : int {
    kNoAndStop = 0,
    kYesAndNext = 1,
    kYesAndStop = 2,
    kNoAndNext = 3,
};

// UndoInk (confirm = true) and UndoInkQuick (confirm = false).
void UndoInk(InkHost& host, bool confirm);

// One walk over the undo list; `start` is written back when the walk stops, so that the list
// keeps its value once the command is over (nullopt: the list could not be read at the start,
// and is not written back).
void UndoInkStep(InkHost& host, bool confirm, const std::optional<std::string>& start);

void RedoInk(InkHost& host);
void ClearInk(InkHost& host);
void FinalizeInk(InkHost& host);

// Number of top-level shapes whose name carries the ink prefix, over every ink collection.
long CountInkShapes(InkHost& host);

// A batch owns at most this many shape numbers below its entry (640 strokes and the group):
// the walk does not look further below an entry, so a hand-edited number cannot make it
// search billions of names.
inline constexpr long kMaxBatchSpan = 641;

}  // namespace inkcore

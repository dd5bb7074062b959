// The figures TimedLexink.dll publishes for the benchmark: the last batch, from the add-in's
// screen updating off to on, and the host calls inside it.
#pragma once

#include <cstdint>

inline constexpr const wchar_t* kTimedBlockName = L"Local\\ScrivletTimedLexink";
inline constexpr const wchar_t* kTimedClsid = L"{6C1D3E52-9A0B-4F3E-8D21-7B4C5E6F1A20}";
inline constexpr const wchar_t* kTimedProgId = L"Scrivlet.TimedLexink";

struct TimedBlock {
    volatile long batches;  // batches published so far
    long long totalUs;      // the last batch, screen updating off to on
    long long hostUs;       // inside host calls meanwhile
    long long hostCalls;
};

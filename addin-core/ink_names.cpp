#include "ink_names.h"

namespace inkcore {

std::string InkName(long n) {
    std::string s(kInkPrefix);
    s += std::to_string(n);
    return s;
}

bool HasInkPrefix(std::string_view name) { return name.find(kInkPrefix) != std::string_view::npos; }

size_t ScratchSuffixPos(std::string_view name) { return name.find(kScratchSuffix); }

std::string ScratchName(std::string_view name) {
    std::string s(name);
    s += kScratchSuffix;
    return s;
}

std::vector<std::string> BuildInkNameArray(long from, long to) {
    std::vector<std::string> names;
    if (to < from) return names;
    names.reserve(static_cast<size_t>(to - from + 1));
    for (long n = from; n <= to; ++n) names.push_back(InkName(n));
    return names;
}

}  // namespace inkcore

#include "slide_rules.h"

#include <cctype>

namespace slideink {

namespace {

constexpr long kGroupType = 6;

// The group's top name when name lies inside shape at any depth, else empty.
std::string FindInGroupName(inkcore::HostShape& shape, const std::string& name, const std::string& top) {
    if (shape.Type().value_or(0) != kGroupType) {
        return shape.Name().value_or("") == name ? top : std::string();
    }
    const long n = shape.GroupItemCount().value_or(0);
    for (long i = 1; i <= n; ++i) {
        inkcore::ShapePtr item = shape.GroupItem(i);
        if (!item) continue;
        std::string hit = FindInGroupName(*item, name, top);
        if (!hit.empty()) return hit;
    }
    return {};
}

}  // namespace

std::optional<int> MajorVersionOf(const std::string& version) {
    size_t i = 0;
    int value = 0;
    while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) {
        value = value * 10 + (version[i] - '0');
        if (value > 1000) return std::nullopt;
        ++i;
    }
    if (i == 0) return std::nullopt;
    return value;
}

SlideShape FindOnSlides(const std::vector<inkcore::CollectionPtr>& slides, const std::string& name) {
    for (size_t k = 0; k < slides.size(); ++k) {
        if (!slides[k]) continue;
        for (long i = slides[k]->Count().value_or(0); i >= 1; --i) {
            inkcore::ShapePtr s = slides[k]->Item(i);
            if (s && s->Name().value_or("") == name) return {static_cast<long>(k + 1), std::move(s)};
        }
    }
    return {};
}

std::string FindTopInkName(const std::vector<inkcore::CollectionPtr>& slides, const std::string& name) {
    for (const auto& c : slides) {
        if (!c) continue;
        for (long i = c->Count().value_or(0); i >= 1; --i) {
            inkcore::ShapePtr s = c->Item(i);
            if (!s) continue;
            std::string own = s->Name().value_or("");
            if (own == name) return own;
            if (s->Type().value_or(0) == kGroupType && !FindInGroupName(*s, name, own).empty()) return own;
        }
    }
    return {};
}

}  // namespace slideink

#include "prompt_rules.h"

#include <cstdlib>

namespace inkcore {

TwipPoint PlacePrompt(double l, double t, double w, double h, double dw, double dh) {
    double left = l * 20, top = t * 20, right = left + w * 20, bottom = top + h * 20;
    return {left + (right - left - dw) / 2, top + (bottom - top - dh) - dh / 4};
}

int SettingToInt(const SettingValue& v) {
    if (auto n = std::get_if<uint32_t>(&v)) return static_cast<int>(*n);
    if (auto s = std::get_if<std::string>(&v)) {
        // Leading and trailing blanks are allowed, as the host's number conversion allows.
        size_t b = s->find_first_not_of(' ');
        size_t e = s->find_last_not_of(' ');
        if (b == std::string::npos) return 0;
        std::string t = s->substr(b, e - b + 1);
        char* end = nullptr;
        long n = std::strtol(t.c_str(), &end, 10);
        if (end == t.c_str() || *end != '\0' || n < -32768 || n > 32767) return 0;
        return static_cast<int>(n);
    }
    return 0;
}

}  // namespace inkcore

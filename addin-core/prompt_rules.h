// Placement of the MsgDialog prompt and conversion of settings read from the registry.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace inkcore {

// MsgDialog design, in twips (left, top, width, height), and its tab order.
struct TwipRect {
    int32_t left, top, width, height;
};
inline constexpr int32_t kDialogClientWidthTwips = 5895;
inline constexpr int32_t kDialogClientHeightTwips = 1245;
inline constexpr TwipRect kMessageLabelTwips{120, 120, 4335, 495};
inline constexpr TwipRect kYesNextTwips{120, 720, 1335, 375};
inline constexpr TwipRect kYesStopTwips{1560, 720, 1335, 375};
inline constexpr TwipRect kNoNextTwips{3000, 720, 1335, 375};
inline constexpr TwipRect kNoStopTwips{4440, 720, 1335, 375};

struct TwipPoint {
    double left, top;
};
// Dialog position for a host window at (left, top, width, height) points: centred
// horizontally, its bottom a quarter of its own height above the host window's bottom.
TwipPoint PlacePrompt(double hostLeftPt, double hostTopPt, double hostWidthPt, double hostHeightPt,
                      double dialogWidthTwips, double dialogHeightTwips);

// A setting as read from the registry: empty, a string or a 32-bit number.
using SettingValue = std::variant<std::monostate, std::string, uint32_t>;

// The registry as the add-in reads it (ReadRegistryValue on an open key under the current user).
class SettingsRegistry {
public:
    virtual ~SettingsRegistry() = default;
    virtual SettingValue ReadSettingValue(const std::string& subKey, const std::string& valueName) = 0;
};

// A setting converted to an integer: a number as it is, a decimal text as its value, anything
// else 0.
int SettingToInt(const SettingValue& v);

inline constexpr const char* kSettingsKey = "Software\\Korvel Software\\Scrivlet";
inline constexpr const char* kFlowModeValue = "FlowMode";

inline int ReadFlowMode(SettingsRegistry& reg) {
    return SettingToInt(reg.ReadSettingValue(kSettingsKey, kFlowModeValue));
}

}  // namespace inkcore

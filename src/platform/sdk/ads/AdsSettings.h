#pragma once
// Settings of the local ads SDK, written as "fill=0.9,latency=0.5,countdown=5" or "off".
// They come from the preferences key AdsSettings::kPrefsKey and then from `--ads`.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct AdsSettings {
    // Not "ads": the game reads that key for a purpose of its own.
    static constexpr const char* kPrefsKey = "adsSdk";

    bool enabled = true;   // "off": every request fails, nothing ever fills
    double fill = 1.0;     // share of requests that get an ad, 0..1
    double latency = 0.5;  // seconds until a request is answered
    double countdown = 5;  // seconds before a rewarded ad can be closed

    // Items separated by commas: on, off, fill=F, latency=S, countdown=S. Unnamed settings
    // keep their value from `base`; a fill, latency or countdown means "on". Nothing, and one
    // line in *why, when the text is bad.
    static std::optional<AdsSettings> parse(std::string_view text, const AdsSettings& base,
                                            std::string* why);
    std::string toString() const;
};

}  // namespace eng

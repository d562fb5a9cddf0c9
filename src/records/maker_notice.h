#pragma once
// The maker's two notice lines, shown on the game's screens, in the standings
// bulletins and by qzmpurge.
#include <string_view>

namespace qzm {

inline constexpr std::string_view kMakerNoticeLine1 =
    "Quizmere v1.0 - a multiple-choice trivia door";
inline constexpr std::string_view kMakerNoticeLine2 =
    "Free to run on any BBS, on any number of nodes";

}  // namespace qzm

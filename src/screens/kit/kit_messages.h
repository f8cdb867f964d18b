#pragma once
// The program messages the kit itself shows or reads.

namespace quentaro::screens::kit {

inline constexpr int kMsgPlaceholder = 59;  // a free place of a code-point field

}  // namespace quentaro::screens::kit

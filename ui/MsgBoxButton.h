#pragma once

namespace relmap {

// The kinds of message box button; the value indexes the box's button templates.
enum class MsgBoxButton {
    Positive = 0,
    Negative = 1,
    Warning = 2,
    Info = 3,
    Purchase = 4,
};

inline constexpr int kMsgBoxButtonKinds = 5;

} // namespace relmap

#pragma once

namespace zlv {

inline constexpr const char* kProgramTitle = "Orbanti Zelvane";
// A copy started while another runs browses privately, and says so.
inline constexpr const char* kPrivateTitle = "Orbanti Zelvane (private copy)";
inline constexpr const char* kPrivateNotice =
    "A private copy: its pages and history are not kept while another copy runs.";

}  // namespace zlv

#pragma once
#include <string>
#include <vector>

namespace zlv {

// Starts a program with its arguments, without a shell and without waiting for it.
// Returns false when it could not be started, with `why` in plain words.
[[nodiscard]] bool LaunchProcess(const std::vector<std::string>& argv, const std::string& working_folder = "",
                                 std::string* why = nullptr);

}  // namespace zlv

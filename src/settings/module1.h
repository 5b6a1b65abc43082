#pragma once
// The program-wide state beside the main window, and the only access to config.ini.
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// config.ini in the program's folder.
std::string ConfigPath();

std::string ReadINI(std::string_view section, std::string_view key);
// nullopt removes the key. False when the write cannot be kept, with `why` in plain
// words naming the file.
[[nodiscard]] bool WriteINI(std::string_view section, std::string_view key, const std::optional<std::string>& value,
                            std::string* why = nullptr);

}  // namespace zlv

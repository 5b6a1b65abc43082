/*
 * Ties the INI engine to one fixed file: both calls ask ConfigPath for the path each time, and
 * WriteINI hands the engine's result and reason straight back.
 */
#include "settings/module1.h"

#include "platform/program_folder.h"
#include "settings/ini_file.h"

namespace zlv {

std::string ConfigPath() { return ProgramFolder() + "/config.ini"; }

std::string ReadINI(std::string_view section, std::string_view key) { return IniRead(ConfigPath(), section, key); }

bool WriteINI(std::string_view section, std::string_view key, const std::optional<std::string>& value,
              std::string* why) {
  return IniWrite(ConfigPath(), section, key, value, why);
}

}  // namespace zlv

#include "settings/module1.h"

#include "platform/program_folder.h"
#include "settings/ini_file.h"

namespace zlv {

bool PopUpsDisabled = false;
bool NavButtonsShown = false;
std::string SourceHTML;

namespace {
std::optional<std::string> g_config_folder;
}

std::string ConfigPath() { return g_config_folder.value_or(ProgramFolder()) + "/config.ini"; }
void SetConfigFolder(const std::string& folder) { g_config_folder = folder; }

std::string ReadINI(std::string_view section, std::string_view key) { return IniRead(ConfigPath(), section, key); }

void WriteINI(std::string_view section, std::string_view key, const std::optional<std::string>& value) {
  IniWrite(ConfigPath(), section, key, value);  // a failed write goes unnoticed
}

}  // namespace zlv

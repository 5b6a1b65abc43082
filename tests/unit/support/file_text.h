#pragma once
// Whole files as text, for tests that check exactly what was written.
#include <string>

namespace zlv_test {

// The file's bytes; "<missing>" when it cannot be read.
std::string ReadText(const std::string& path);
// Writes the bytes, failing the test when that cannot be done.
void WriteText(const std::string& path, const std::string& text);
// The path of a file in tests/fixtures/ini.
std::string IniFixture(const std::string& name);

}  // namespace zlv_test

#pragma once
// The character encodings a config.ini may come in, and the one text the engine edits.
#include <string>
#include <string_view>

namespace zlv {

// How a file's bytes are laid out. A file marked as UTF-16 (what Notepad saves as
// "Unicode") stays UTF-16 in the same byte order; any other file is written as UTF-8.
enum class IniEncoding { Utf8, Utf16LE, Utf16BE };

struct IniDecoded {
  std::string text;  // UTF-8, without a UTF-16 byte-order mark
  IniEncoding encoding = IniEncoding::Utf8;
};

// The file's bytes as UTF-8 text. A UTF-16 file (by its byte-order mark) is converted
// whole. Otherwise each line is judged on its own, key and value apart: what is valid
// UTF-8 stays as it is, anything else is taken as Windows-1252, so a file that older
// tools left partly in the Windows code page reads back as it was meant.
IniDecoded DecodeIniFile(std::string_view bytes);

// The bytes of a file in the given encoding; UTF-16 gets its byte-order mark.
std::string EncodeIniFile(std::string_view utf8, IniEncoding encoding);

// A text made valid UTF-8 by the same rule as a line of a file: kept when it is valid,
// otherwise taken as Windows-1252.
std::string ToUtf8Text(std::string_view s);

}  // namespace zlv

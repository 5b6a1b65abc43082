#pragma once
// The character encodings a config.ini may come in, and the one text the engine edits.
#include <string>
#include <string_view>

namespace zlv {

// How a file's bytes are laid out. A UTF-16 file (what Notepad saves as "Unicode") stays
// UTF-16 in the same byte order, with its byte-order mark or without as it came; any
// other file is written as UTF-8.
enum class IniEncoding { Utf8, Utf16LE, Utf16BE };

// The line end a file is written with: the first one it has, "\n" when it has none.
enum class IniLineEnd { Lf, CrLf, Cr };

struct IniDecoded {
  std::string text;  // UTF-8, without a UTF-16 byte-order mark; every line end is "\n"
  IniEncoding encoding = IniEncoding::Utf8;
  bool byteOrderMark = true;  // UTF-16 only: the file began with its mark
  IniLineEnd lineEnd = IniLineEnd::Lf;
};

// The file's bytes as UTF-8 text with "\n" line ends (CR LF, LF and a lone CR each end
// a line). A UTF-16 file, known by its byte-order mark or, without one, by the NUL
// bytes that its ASCII characters carry (on the odd bytes little-endian, on the even
// ones big-endian; a file that begins with the UTF-8 mark is UTF-8), is converted
// whole. Otherwise each line is judged on its own, key and value apart: what is valid
// UTF-8 stays as it is, anything else is taken as Windows-1252, so a file that older
// tools left partly in the Windows code page reads back as it was meant.
IniDecoded DecodeIniFile(std::string_view bytes);

// The bytes of the file: in its encoding (UTF-16 with its mark only when it had one),
// every line ended alike with its line end, so that no file holds two of either. The
// bytes always read back in the same encoding: where they would not, a mark is added.
std::string EncodeIniFile(const IniDecoded& file);

// A text made valid UTF-8 by the same rule as a line of a file: kept when it is valid,
// otherwise taken as Windows-1252.
std::string ToUtf8Text(std::string_view s);

}  // namespace zlv

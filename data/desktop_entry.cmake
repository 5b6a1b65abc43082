# Runs at install time: writes the desktop entry with the absolute path of the installed
# program, which only the install step knows (cmake --install --prefix may move it).
# Set by data/CMakeLists.txt: ZLV_DESKTOP_IN, ZLV_DESKTOP_OUT, ZLV_DATADIR.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/ZLV")

# Exec takes a command line: a path with reserved characters goes in double quotes, with
# the four characters that stay special inside them escaped; then the key's own string
# escapes apply (a backslash is written twice), and a percent sign is a field code.
set(exec "${program}")
if(program MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${ZLV_DESKTOP_IN}" entry)
string(REPLACE "@ZLV_EXEC@" "${exec}" entry "${entry}")
file(WRITE "${ZLV_DESKTOP_OUT}" "${entry}")
file(INSTALL DESTINATION "${prefix}/${ZLV_DATADIR}/applications" TYPE FILE FILES "${ZLV_DESKTOP_OUT}")

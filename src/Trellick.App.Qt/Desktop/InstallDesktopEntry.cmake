# Run by `cmake --install`: writes the desktop entry of the program installed
# under CMAKE_INSTALL_PREFIX (the prefix of this installation, --prefix
# included; under DESTDIR when set) into share/applications. The entry starts
# the program by its full path, quoted as desktop entries quote arguments
# where the path needs it. Nothing is written into the build tree, which may
# be read-only. Given: TRELLICK_DESKTOP_IN (the entry's template).
set(program "${CMAKE_INSTALL_PREFIX}/bin/trellick-lite")

# A value of a desktop entry escapes the backslash (and line breaks, which a
# path does not hold); within Exec, a path with characters other than these
# is quoted, its ", `, $ and \ escaped.
string(REPLACE "\\" "\\\\" TRELLICK_TRY_EXEC "${program}")
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(TRELLICK_EXEC "${program}")
else()
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
    string(REPLACE "\\" "\\\\" TRELLICK_EXEC "\"${quoted}\"")
endif()

file(READ "${TRELLICK_DESKTOP_IN}" template)
string(CONFIGURE "${template}" entry @ONLY)
set(entry_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/trellick-lite.desktop")
message(STATUS "Installing: ${entry_file}")
file(WRITE "${entry_file}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_file}")

# Run by `cmake --install`: writes the desktop entry of the program installed
# under CMAKE_INSTALL_PREFIX (the prefix of this installation, --prefix
# included) into share/applications. The entry starts the program by its full
# path, quoted as desktop entries quote arguments where the path needs it.
# Given: TRELLICK_DESKTOP_IN (the entry's template) and TRELLICK_DESKTOP_OUT
# (where the entry is made before it is installed).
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

configure_file("${TRELLICK_DESKTOP_IN}" "${TRELLICK_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${TRELLICK_DESKTOP_OUT}")

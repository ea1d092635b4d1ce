# Run by `cmake --install`: writes the desktop entry with the installed program's full path, so
# the menu starts it whether or not <prefix>/bin is on the session's PATH. Expects
# GLIMMER_DESKTOP_ENTRY (the generated entry) from the install code before it.
file(READ "${GLIMMER_DESKTOP_ENTRY}" entry)
set(program "${CMAKE_INSTALL_PREFIX}/bin/glimmer-fete")
# A string value escapes its backslashes; Exec also quotes the path, escaping inside the quotes
# the characters the format reserves there.
string(REPLACE "\\" "\\\\" try_exec "${program}")
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${program}")
string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
string(REGEX REPLACE "\n(Try)?Exec=[^\n]*" "" entry "${entry}")
string(REPLACE "\nType=Application\n" "\nType=Application\nTryExec=${try_exec}\nExec=${exec}\n" with_exec "${entry}")
if(with_exec STREQUAL entry)
  message(FATAL_ERROR "${GLIMMER_DESKTOP_ENTRY} has no Type=Application line")
endif()
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/glimmer-fete.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${with_exec}")

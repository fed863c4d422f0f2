# Run by CPack between staging the install and packing it: Debian keeps games in /usr/games, while a plain
# `cmake --install` keeps the program in <prefix>/bin. The game finds its assets from either (../share/brindle).
set(_root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(EXISTS ${_root}/bin/brindle)
  file(MAKE_DIRECTORY ${_root}/games)
  file(RENAME ${_root}/bin/brindle ${_root}/games/brindle)
  file(GLOB _left ${_root}/bin/*)
  if(NOT _left)
    file(REMOVE_RECURSE ${_root}/bin)
  endif()
endif()

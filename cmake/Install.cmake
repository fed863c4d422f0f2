# Installing the game the freedesktop way (program, assets, menu entry, icons, metainfo, manual page) and packing it
# as a Debian package with CPack. Included from the top CMakeLists.txt; `make install` and `make package` use it.
include(GNUInstallDirs)

set(BRINDLE_APP_ID org.brindlepuzzle.Brindle)
set(BRINDLE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

# The menu entry and the metainfo: the version from the project, the name and comment in every language of the table.
set(LOCAL_CSV ${CMAKE_SOURCE_DIR}/assets/brindle_LocalData_201213.csv)
set(VERSION ${PROJECT_VERSION})
set(_desktop_templates)
foreach(t ${BRINDLE_APP_ID}.desktop.in ${BRINDLE_APP_ID}.metainfo.xml.in)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${t} ${DESKTOP_OUT}/templates/${t} @ONLY)
  list(APPEND _desktop_templates ${DESKTOP_OUT}/templates/${t})
endforeach()
set(_desktop_files ${DESKTOP_OUT}/${BRINDLE_APP_ID}.desktop ${DESKTOP_OUT}/${BRINDLE_APP_ID}.metainfo.xml)
add_custom_command(
  OUTPUT ${_desktop_files}
  COMMAND desktopentry ${LOCAL_CSV} title desktop_comment ${_desktop_templates} ${DESKTOP_OUT}
  DEPENDS desktopentry ${LOCAL_CSV} ${_desktop_templates}
  COMMENT "Writing the desktop entry and the metainfo file"
  VERBATIM)

# The icon at every size of the hicolor theme, painted by the game's sprite painter.
set(_icon_files)
foreach(s ${BRINDLE_ICON_SIZES})
  set(f ${DESKTOP_OUT}/icons/hicolor/${s}x${s}/apps/${BRINDLE_APP_ID}.png)
  add_custom_command(
    OUTPUT ${f}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_OUT}/icons/hicolor/${s}x${s}/apps
    COMMAND artexport icon ${s} ${f}
    DEPENDS artexport
    VERBATIM)
  list(APPEND _icon_files ${f})
endforeach()

# The manual page from the option table, compressed as Debian wants it (no name or time stamp in the gzip header).
set(_man ${DESKTOP_OUT}/brindle.6.gz)
add_custom_command(
  OUTPUT ${_man}
  COMMAND manpage ${PROJECT_VERSION} ${DESKTOP_OUT}/brindle.6
  COMMAND gzip -9nf ${DESKTOP_OUT}/brindle.6
  DEPENDS manpage
  COMMENT "Writing the manual page brindle.6"
  VERBATIM)

# The Debian changelog, compressed the same way.
set(_changelog ${DESKTOP_OUT}/changelog.gz)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${DESKTOP_OUT}/changelog @ONLY)
add_custom_command(
  OUTPUT ${_changelog}
  COMMAND gzip -9nkf ${DESKTOP_OUT}/changelog
  DEPENDS ${DESKTOP_OUT}/changelog
  VERBATIM)

add_custom_target(desktop_files ALL DEPENDS ${_desktop_files} ${_icon_files} ${_man} ${_changelog})

# Program, assets (the built localisation data and what the game reads; not the authors' CSV), desktop files.
# Relocations resolved at start and then read-only, as Debian builds its programs.
target_link_options(brindle PRIVATE -Wl,-z,relro,-z,now)
install(TARGETS brindle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(BRINDLE_DATA_DEST ${CMAKE_INSTALL_DATADIR}/brindle)
install(FILES ${CMAKE_BINARY_DIR}/assets/ld.bin
              ${CMAKE_SOURCE_DIR}/assets/settings.json ${CMAKE_SOURCE_DIR}/assets/services.json
              ${CMAKE_SOURCE_DIR}/assets/version.json ${CMAKE_SOURCE_DIR}/assets/version_test.json
        DESTINATION ${BRINDLE_DATA_DEST})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/sounds ${CMAKE_SOURCE_DIR}/assets/music ${CMAKE_SOURCE_DIR}/assets/bundles
        DESTINATION ${BRINDLE_DATA_DEST})
install(FILES ${DESKTOP_OUT}/${BRINDLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_OUT}/${BRINDLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${DESKTOP_OUT}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: brindle_<version>_amd64.deb with the program in /usr/games, libraries found by dpkg-shlibdeps, fonts named by hand (the
# game finds them through fontconfig at run time, so no library dependency brings them).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brindle Puzzle developers <dev@brindlepuzzle.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture puzzle game of swapped pieces")
set(CPACK_PACKAGE_DESCRIPTION "A picture is cut into a grid, the pieces are dealt shuffled, and you swap
them back into place. Pieces beside their true neighbours link into groups
that move together; a clear earns gold, silver or bronze by the number of
moves. Plays with the mouse, touch, the keyboard or a gamepad, in 29
languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brindlepuzzle.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/DebianLayout.cmake)
include(CPack)

# Manual pages and the Debian package (cd build && cpack -G DEB).
#
# The manual pages are written by hand in man/ and installed gzipped, as
# Debian wants them. The package's dependencies come from the programs
# themselves (dpkg-shlibdeps); its copyright and changelog files come from
# packaging/.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(CORVATUNE_MAN_PAGES corvatune.1 corvatune-cli.1)
set(CORVATUNE_MAN_OUTPUTS)
foreach(page IN LISTS CORVATUNE_MAN_PAGES)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/man/${page} > ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND CORVATUNE_MAN_OUTPUTS ${out})
endforeach()
set(CORVATUNE_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${CORVATUNE_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CORVATUNE_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(corvatune_docs ALL DEPENDS ${CORVATUNE_MAN_OUTPUTS} ${CORVATUNE_CHANGELOG})

install(FILES ${CORVATUNE_MAN_OUTPUTS} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/corvatune)
install(FILES ${CORVATUNE_CHANGELOG} DESTINATION share/doc/corvatune)

set(CPACK_PACKAGE_NAME corvatune)
set(CPACK_PACKAGE_VENDOR "The Corvatune developers")
set(CPACK_PACKAGE_CONTACT "Corvatune developers <corvatune@corvatune.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIDI and karaoke file collection utility")
set(CPACK_PACKAGE_DESCRIPTION "Corvatune looks after a collection of MIDI and karaoke files: it browses
folders, shows each file's play time, format and embedded texts, plays
files with a General MIDI SoundFont, follows their lyrics in a karaoke
window, indexes collections and repairs, converts, trims or splits files.
The batch tool corvatune-cli does the same work without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm | timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

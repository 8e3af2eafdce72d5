# Installation and the Debian package: the programs into bin, the man pages
# (compressed, as Debian expects them) into share/man/man1, the README and the
# guide into share/doc/quillet-tools, and the guide's example folders beside
# it in share/doc/quillet-tools/examples/guide.
include(GNUInstallDirs)

install(TARGETS quillet marlin fettle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TOOLS_MAN_PAGES quillet.1 marlin.1 fettle.1)
set(man_gz)
foreach(page ${TOOLS_MAN_PAGES})
  # -n keeps name and time out of the header, so the archive depends on the
  # page alone.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND man_gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_gz})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md docs/guide.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet-tools)
# Only the sources: an example that was run holds its HTML folder as well.
install(DIRECTORY examples/guide
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet-tools/examples
  FILES_MATCHING PATTERN "*.c" PATTERN "*.cpp" PATTERN "*.h"
  PATTERN HTML EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "documenter of tagged C/C++ comments, HTML-to-IPF converter, string replacer")
set(CPACK_PACKAGE_DESCRIPTION
  "quillet turns C and C++ sources with @@ comments into linked HTML pages,\nmarlin turns those pages into one IPF source file for the IPF help compiler,\nand fettle replaces a string in every file that matches a mask.")
set(CPACK_PACKAGE_CONTACT "quillet tools team <quillet-tools@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "quillet tools team <quillet-tools@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time dependencies (the C and C++ libraries) come from
# dpkg-shlibdeps, read off the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

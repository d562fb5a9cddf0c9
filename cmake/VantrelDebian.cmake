# The Debian package of the door library, libvantrel-dev, beside the game's (included by
# QzmPackage before CPack). It holds a static archive only, so its dependencies are the
# development packages a door's link needs, not shared libraries.
set(CPACK_DEBIAN_VANTREL_DEV_PACKAGE_NAME libvantrel-dev)
set(CPACK_DEBIAN_VANTREL_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_VANTREL_DEV_PACKAGE_SHLIBDEPS OFF)
# libjs-jquery: the API reference's pages use the system's jQuery.
set(CPACK_DEBIAN_VANTREL_DEV_PACKAGE_DEPENDS "libncurses-dev, libjs-jquery")
set(CPACK_DEBIAN_VANTREL_DEV_PACKAGE_RECOMMENDS "cmake, pkg-config, g++")
set(CPACK_DEBIAN_VANTREL_DEV_DESCRIPTION
  "library for bulletin board door games (development files)
Vantrel is the library under the Quizmere trivia door, for door games in
general: it reads the board's drop file (DOOR.SYS, DOOR32.SYS and seven other
formats), talks to the caller over a serial line, a socket or telnet with ANSI
colour, mirrors every screen on the sysop's console, keeps a top-ten list and
an error log, and writes the drop file back for the board.

The package holds the static library, its headers, a CMake package
(find_package(Vantrel)) and a pkg-config module (vantrel).")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libvantrel-dev COMPONENT vantrel_dev)
install(FILES ${PROJECT_SOURCE_DIR}/docs/writing-a-door.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libvantrel-dev COMPONENT vantrel_dev)
install(FILES ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
              ${PROJECT_SOURCE_DIR}/examples/hello_caller.cpp
              ${PROJECT_SOURCE_DIR}/examples/caller_visits.cpp
              ${PROJECT_SOURCE_DIR}/examples/toptendoor.cpp
              ${PROJECT_SOURCE_DIR}/examples/DOOR.CFG ${PROJECT_SOURCE_DIR}/examples/DOOR.SYS
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libvantrel-dev/examples COMPONENT vantrel_dev)

# The Debian package, made by CPack (scripts/package). Dependencies are found by
# dpkg-shlibdeps from the programs' own libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quizmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "quizmere_${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quizmere maintainers <maintainers@quizmere.invalid>")
# Not "games": Debian keeps games in /usr/games, off root's PATH, and boards often run
# their doors as root or by a plain PATH.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line is the summary (CPack's one summary would go to both packages); CPack
# indents the rest, and an empty line separates paragraphs.
set(CPACK_DEBIAN_QUIZMERE_DESCRIPTION
  "multiple-choice trivia door for bulletin board systems
Quizmere is a door: a BBS starts qzm for one caller, the door reads the
board's drop file (DOOR.SYS, DOOR32.SYS and seven other formats), plays one
game of trivia over the caller's line with ANSI colour, mirrors every screen
on the sysop's console, keeps a shared score file with a standings board and
bulletins, and writes the drop file back for the board.

The package holds qzm, the question bank tool qzmbank, the score purge
qzmpurge, the league tool qzmleague, the question bank of 1,750 questions and a
sample door directory.")

# Debian's documents: the copyright notice and the package's changelog.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/packaging/changelog
          ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Two packages: the game, and the door library for door authors as libvantrel-dev
# (cmake/VantrelPackage.cmake installs its files as the component vantrel_dev).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quizmere vantrel_dev)
set(CPACK_DEBIAN_QUIZMERE_PACKAGE_NAME quizmere)
include(VantrelDebian)

include(CPack)

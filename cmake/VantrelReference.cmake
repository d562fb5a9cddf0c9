# The door library's API reference for door authors: Doxygen over the public headers as
# they are installed (copied into a tree of their own, so that the pages show the
# <vantrel/...> includes a door writes), into BUILD/vantrel-reference/html, installed
# with the library as share/doc/libvantrel-dev/reference. Made only where Doxygen is;
# its warnings are the business of the test vantrel_api_reference, not of the build.
find_program(VANTREL_DOXYGEN doxygen)
if(NOT VANTREL_DOXYGEN)
  message(STATUS "No doxygen: the door library's API reference is not made")
  return()
endif()

set(reference ${CMAKE_BINARY_DIR}/vantrel-reference)
set(VANTREL_API_INPUT ${reference}/include/vantrel)
set(VANTREL_API_OUTPUT ${reference})
configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${reference}/Doxyfile @ONLY)

set(copies)
set(sources)
foreach(header IN LISTS VANTREL_PUBLIC_HEADERS)
  list(APPEND sources ${PROJECT_SOURCE_DIR}/src/vantrel/${header})
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/vantrel/${header}
       ${VANTREL_API_INPUT}/${header})
endforeach()
add_custom_command(
  OUTPUT ${reference}/html/index.html
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${reference}/include ${reference}/html
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${VANTREL_GENERATED}/include/vantrel/version.h
          ${VANTREL_API_INPUT}/version.h
  COMMAND ${VANTREL_DOXYGEN} ${reference}/Doxyfile
  DEPENDS ${sources} ${VANTREL_GENERATED}/include/vantrel/version.h
          ${PROJECT_SOURCE_DIR}/docs/writing-a-door.md ${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in
          ${PROJECT_SOURCE_DIR}/docs/api/doc_comments.awk
  COMMENT "The door library's API reference"
  VERBATIM)
add_custom_target(vantrel_reference ALL DEPENDS ${reference}/html/index.html)

# The pages' jQuery is the system's (libjs-jquery) in a package, as Debian keeps one copy
# of it; in a prefix of the author's own, Doxygen's copy is installed beside the pages.
set(reference_dir ${CMAKE_INSTALL_DATADIR}/doc/libvantrel-dev/reference)
install(DIRECTORY ${reference}/html/ DESTINATION ${reference_dir} COMPONENT ${VANTREL_COMPONENT}
        PATTERN jquery.js EXCLUDE)
install(CODE "
  set(jquery \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${reference_dir}/jquery.js\")
  file(REMOVE \"\${jquery}\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(CREATE_LINK ../../../javascript/jquery/jquery.js \"\${jquery}\" SYMBOLIC)
  else()
    file(COPY_FILE \"${reference}/html/jquery.js\" \"\${jquery}\")
  endif()"
  COMPONENT ${VANTREL_COMPONENT})

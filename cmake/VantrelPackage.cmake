# The door library as door authors get it: one archive, libvantrel.a, of the door, platform
# and base libraries; the headers a door calls under include/vantrel/ with their paths
# kept, so that their own includes resolve; find_package(Vantrel) with the target
# Vantrel::vantrel; the pkg-config module vantrel. All of it is the component
# vantrel_dev, the Debian package libvantrel-dev.
#
# The library's sources live under src/vantrel/ and include each other as
# "vantrel/door/door.h", so the installed headers need one include root, include/, and
# put no directory of generic names (base/, door/) on a door author's include path.
set(VANTREL_VERSION ${PROJECT_VERSION})
# The archive, the CMake package and the .pc file go where the system keeps them for its
# architecture (lib/x86_64-linux-gnu on Debian) whatever the prefix, so that the .deb is
# found by a cross-compiling pkg-config too; CMake finds either place by the prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(default_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(default_libdir ${CMAKE_INSTALL_LIBDIR})
endif()
set(VANTREL_INSTALL_LIBDIR ${default_libdir} CACHE PATH
    "Where the door library's archive, CMake package and .pc file are installed")
set(VANTREL_COMPONENT vantrel_dev)

# What a door author calls: the door, printing and input, prompts, boxes, screen files,
# the top-ten list, the session record, exit and traps, the start-up and the launch; and
# every header those include. A header of the tree that is not listed here is internal:
# the installed-headers check fails when a listed one starts to include it.
set(VANTREL_PUBLIC_HEADERS
  base/date_time_text.h base/file_ops.h base/number_text.h base/record_file.h
  base/runtime_fault.h base/text.h base/text_file.h base/utf8_decoder.h
  door/caller_keys.h door/door.h door/door_fwd.h door/door_pause.h door/drop_file_kind.h
  door/error_log.h
  door/event_pump.h
  door/launch_options.h door/session_record.h door/status_rows_record.h
  door/launch/run_door.h
  door/dropfiles/door_startup.h
  door/supervision/door_exit.h
  door/terminal/boxes.h door/terminal/door_input.h
  door/terminal/door_print.h door/terminal/prompts.h door/terminal/text_file_display.h
  door/terminal/top_ten.h door/terminal/top_ten_list.h
  platform/real_services.h
  platform/system/board_report.h platform/system/clock.h platform/system/real_clock.h
  platform/system/signal_watch.h
  platform/line/serial_port.h platform/line/telnet_filter.h platform/line/transport_port.h
  platform/line/utf8_line.h
  platform/console/console_renderer.h platform/console/local_keyboard.h
  platform/console/local_screen.h
  platform/share/console_share.h platform/share/console_share_protocol.h
  platform/share/console_share_server.h)

set(VANTREL_GENERATED ${CMAKE_BINARY_DIR}/vantrel)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantrel/version.h.in
               ${VANTREL_GENERATED}/include/vantrel/version.h @ONLY)

# The objects of the four libraries, compiled once for the programs and the archive.
add_library(vantrel STATIC
  $<TARGET_OBJECTS:vantrel_base> $<TARGET_OBJECTS:vantrel_platform>
  $<TARGET_OBJECTS:vantrel_console_attach> $<TARGET_OBJECTS:vantrel_door>)
set_target_properties(vantrel PROPERTIES EXPORT_NAME vantrel LINKER_LANGUAGE CXX)
target_compile_features(vantrel INTERFACE cxx_std_20)
target_include_directories(vantrel INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# Vantrel::curses is made by VantrelConfig.cmake from the door author's own ncursesw.
target_link_libraries(vantrel INTERFACE $<INSTALL_INTERFACE:Vantrel::curses>)

foreach(header IN LISTS VANTREL_PUBLIC_HEADERS)
  cmake_path(GET header PARENT_PATH dir)
  install(FILES ${PROJECT_SOURCE_DIR}/src/vantrel/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantrel/${dir} COMPONENT ${VANTREL_COMPONENT})
endforeach()
install(FILES ${VANTREL_GENERATED}/include/vantrel/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantrel COMPONENT ${VANTREL_COMPONENT})
install(TARGETS vantrel EXPORT VantrelTargets
        ARCHIVE DESTINATION ${VANTREL_INSTALL_LIBDIR} COMPONENT ${VANTREL_COMPONENT})

set(VANTREL_CMAKE_DIR ${VANTREL_INSTALL_LIBDIR}/cmake/Vantrel)
install(EXPORT VantrelTargets NAMESPACE Vantrel:: DESTINATION ${VANTREL_CMAKE_DIR}
        COMPONENT ${VANTREL_COMPONENT})
include(CMakePackageConfigHelpers)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vantrel/VantrelConfig.cmake.in
  ${VANTREL_GENERATED}/VantrelConfig.cmake INSTALL_DESTINATION ${VANTREL_CMAKE_DIR})
write_basic_package_version_file(${VANTREL_GENERATED}/VantrelConfigVersion.cmake
  VERSION ${VANTREL_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${VANTREL_GENERATED}/VantrelConfig.cmake
              ${VANTREL_GENERATED}/VantrelConfigVersion.cmake
        DESTINATION ${VANTREL_CMAKE_DIR} COMPONENT ${VANTREL_COMPONENT})

# The .pc file names its directories relative to its own place, so that a prefix moved
# as a whole (a DESTDIR, a private root) still works.
set(pc_dir ${VANTREL_INSTALL_LIBDIR}/pkgconfig)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}/${pc_dir}
           OUTPUT_VARIABLE VANTREL_PC_PREFIX)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantrel/vantrel.pc.in ${VANTREL_GENERATED}/vantrel.pc
               @ONLY)
install(FILES ${VANTREL_GENERATED}/vantrel.pc DESTINATION ${pc_dir}
        COMPONENT ${VANTREL_COMPONENT})

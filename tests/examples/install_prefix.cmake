# Installs the door library's component of BUILD_DIR into PREFIX (its libraries in LIBDIR), emptied first, as a
# door author's "cmake --install" does.
file(REMOVE_RECURSE ${PREFIX})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component vantrel_dev
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file ${LIBDIR}/libvantrel.a ${LIBDIR}/cmake/Vantrel/VantrelConfig.cmake
             ${LIBDIR}/pkgconfig/vantrel.pc include/vantrel/version.h include/vantrel/door/door.h)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

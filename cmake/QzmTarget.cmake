# One place for the language level and the warning flags of every target.
function(qzm_target name)
  target_compile_features(${name} PUBLIC cxx_std_20)
  set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror -Wshadow -Wconversion
    -Wsign-conversion -Wpedantic -Wnon-virtual-dtor)
  # When optimising, GCC 12 reports -Wrestrict and -Wmaybe-uninitialized inside
  # std::string's own inlined code (known false positives of that release), which would
  # make the release build fail. Debug builds keep both warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-maybe-uninitialized>)
  endif()
endfunction()

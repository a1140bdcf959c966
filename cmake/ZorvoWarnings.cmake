# The warnings every target of ours is built with; ZORVO_WERROR makes them errors (one CI tree does).
set(ZORVO_WARNINGS -Wall -Wextra -Wpedantic)
if(ZORVO_WERROR)
  list(APPEND ZORVO_WARNINGS -Werror)
endif()

# GCC 12 reports -Wrestrict inside std::string's own copy when a short literal meets a string
# ("+" + std::to_string(n), mark = "X" after mark = std::to_string(n)): its inliner sees an overlap
# that cannot happen (GCC bug 105329, mended in GCC 13). Silenced only in the files where it fires;
# a listed file that moves must be renamed here (a missing one stops the configure).
function(zorvo_gcc12_restrict_false_positives)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
    return()
  endif()
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
      message(FATAL_ERROR "zorvo_gcc12_restrict_false_positives: ${file} is not there (moved?)")
    endif()
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
  endforeach()
endfunction()

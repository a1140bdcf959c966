# Unity builds (cmake --preset asan -DCMAKE_UNITY_BUILD=ON, likewise fuzz). Each target is compiled in
# batches of its source files, one compiler run a batch, so the heavy headers are parsed once a
# batch instead of once a file. A batch shares one unnamed namespace, so the files below, whose
# unnamed-namespace helpers share a name with another file's of the same target (SetOn, Raise,
# FrameTime...), or whose file-wide using-declarations would reach the next file, are compiled on
# their own. The list was made with every other file of each target in one batch, so it holds for any
# batch size; a file added since may need a place on it (the compiler names the clashing helper).
# Giving a helper a name of its own takes its file off the list; a listed file that moves must be
# renamed here (a missing one stops the configure).
function(zorvo_compile_alone_in_unity_builds)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
      message(FATAL_ERROR "zorvo_compile_alone_in_unity_builds: ${file} is not there (moved?)")
    endif()
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# GCC takes the files a unity batch includes for headers, and warns of every type of an unnamed
# namespace or a lambda held by a routine's frame there (-Wsubobject-linkage, meant for headers).
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ZORVO_WARNINGS -Wno-subobject-linkage)
endif()

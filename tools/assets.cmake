# The authored content (tables, server fixtures, tuning assets, template descriptions) copied from
# assets/ into the build tree's assets, beside the generated sounds and the font, so the build tree
# (and a copy of it) holds everything the game reads through its asset roots.
file(GLOB_RECURSE ZORVO_CONTENT_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
     ${CMAKE_SOURCE_DIR}/assets/*)
set(ZORVO_CONTENT_OUTPUTS)
foreach(file IN LISTS ZORVO_CONTENT_FILES)
  set(output ${CMAKE_BINARY_DIR}/assets/${file})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/${file} ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${file}
    VERBATIM)
  list(APPEND ZORVO_CONTENT_OUTPUTS ${output})
endforeach()
add_custom_target(zorvo_content ALL DEPENDS ${ZORVO_CONTENT_OUTPUTS} COMMENT "Packaging tables and fixtures")
add_dependencies(zorvo zorvo_content)

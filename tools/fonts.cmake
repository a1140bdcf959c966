# The packaged font: copied from the system's fonts-dejavu-core into the build tree's assets, so the
# game loads it by path like every other resource.
set(ZORVO_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu)
set(ZORVO_FONT_OUTPUTS)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(output ${CMAKE_BINARY_DIR}/assets/fonts/${face}.ttf)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORVO_FONT_SOURCE_DIR}/${face}.ttf ${output}
    DEPENDS ${ZORVO_FONT_SOURCE_DIR}/${face}.ttf
    COMMENT "Packaging font ${face}"
    VERBATIM)
  list(APPEND ZORVO_FONT_OUTPUTS ${output})
endforeach()
add_custom_target(zorvo_fonts ALL DEPENDS ${ZORVO_FONT_OUTPUTS})
add_dependencies(zorvo zorvo_fonts)

# The lane's pictures (boards, pin stripes, the default ball shell and one shell per ball of the table): generated at build time into the build
# tree's assets, so the game loads them by path instead of making them at every launch.
add_executable(zorvo_picturegen tools/picturegen/PictureGen.cpp)
target_compile_options(zorvo_picturegen PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(zorvo_picturegen PRIVATE zorvo_game)

set(ZORVO_PICTURE_STAMP ${CMAKE_BINARY_DIR}/assets/020.texture/030.Lane/pictures.txt)
add_custom_command(
  OUTPUT ${ZORVO_PICTURE_STAMP}
  COMMAND zorvo_picturegen ${CMAKE_BINARY_DIR}/assets ${CMAKE_SOURCE_DIR}/assets
  DEPENDS zorvo_picturegen ${CMAKE_SOURCE_DIR}/assets/000.table/bowl_Info.csv
  COMMENT "Generating the lane's pictures"
  VERBATIM)
add_custom_target(zorvo_pictures ALL DEPENDS ${ZORVO_PICTURE_STAMP})
add_dependencies(zorvo zorvo_pictures)

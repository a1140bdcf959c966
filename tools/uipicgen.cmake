# The interface pictures (icons, currencies, flags, emoticons, frames, backgrounds): generated at
# build time into the build tree's assets from the names in the tables.
add_executable(zorvo_uipicgen tools/uipicgen/UiPictureGen.cpp)
target_compile_options(zorvo_uipicgen PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(zorvo_uipicgen PRIVATE zorvo_game)

set(ZORVO_UI_PICTURE_STAMP ${CMAKE_BINARY_DIR}/assets/020.texture/ui-pictures.txt)
add_custom_command(
  OUTPUT ${ZORVO_UI_PICTURE_STAMP}
  COMMAND zorvo_uipicgen ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets
  DEPENDS zorvo_uipicgen ${CMAKE_SOURCE_DIR}/assets/000.table/bowl_Info.csv
          ${CMAKE_SOURCE_DIR}/assets/fixtures/server/pins.json ${CMAKE_SOURCE_DIR}/assets/fixtures/server/alleys.json
          ${CMAKE_SOURCE_DIR}/assets/fixtures/server/leagues.json ${CMAKE_SOURCE_DIR}/assets/fixtures/server/store.json
  COMMENT "Generating the interface pictures"
  VERBATIM)
add_custom_target(zorvo_ui_pictures ALL DEPENDS ${ZORVO_UI_PICTURE_STAMP})
add_dependencies(zorvo zorvo_ui_pictures)

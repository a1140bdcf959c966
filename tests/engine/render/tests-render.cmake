# Window test: the real executable renders the demo scene under Xvfb (software GL) and writes a PNG;
# test_render_window then looks at it. The PNG stays in the build tree for a person to open.
set(ZORVO_DEMO_PNG ${CMAKE_BINARY_DIR}/test-output/render-demo.png)
set(ZORVO_DEMO_FRAMES 30)
add_test(NAME render.demo_screenshot
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
          $<TARGET_FILE:zorvo> --screenshot ${ZORVO_DEMO_PNG} --frames ${ZORVO_DEMO_FRAMES} --width 1280 --height 720)
set_tests_properties(render.demo_screenshot PROPERTIES LABELS window FIXTURES_SETUP render_demo_png TIMEOUT 120)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)

add_executable(test_render_window tests/engine/render/DemoScreenshotTest.cpp app/DemoScene.cpp)
target_compile_options(test_render_window PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(test_render_window PRIVATE zorvo_test_support)
target_compile_definitions(test_render_window PRIVATE ZORVO_DEMO_PNG="${ZORVO_DEMO_PNG}" ZORVO_DEMO_FRAMES=${ZORVO_DEMO_FRAMES})
gtest_discover_tests(test_render_window PROPERTIES LABELS window FIXTURES_REQUIRED render_demo_png DISCOVERY_TIMEOUT 60)

zorvo_add_test(test_engine_render LABEL unit SOURCES
  tests/engine/render/CameraViewTest.cpp
  tests/engine/render/DrawList2DTest.cpp
  tests/engine/render/ImagesTest.cpp
  tests/engine/render/MeshFactoryTest.cpp
  tests/engine/render/RenderComponentsTest.cpp
  tests/engine/render/TextCacheTest.cpp
)
add_dependencies(test_engine_render zorvo_fonts)

zorvo_add_test(test_engine_render LABEL unit SOURCES
  tests/engine/render/CameraViewTest.cpp
  tests/engine/render/DrawList2DTest.cpp
  tests/engine/render/FrameLimiterTest.cpp
  tests/engine/render/ImagesTest.cpp
  tests/engine/render/MeshFactoryTest.cpp
  tests/engine/render/RenderComponentsTest.cpp
  tests/engine/render/TextCacheTest.cpp
  tests/engine/render/WindowFitTest.cpp
)
add_dependencies(test_engine_render zorvo_fonts)

# Window test: four long screenshot runs at once stay within their memory.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_render_memory tests/engine/render/ScreenshotMemoryTest.cpp)
  target_compile_options(test_render_memory PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_render_memory PRIVATE GTest::gtest_main)
  target_compile_definitions(test_render_memory PRIVATE ZORVO_EXECUTABLE="$<TARGET_FILE:zorvo>"
                                                        ZORVO_MEMORY_PNG_DIR="${CMAKE_BINARY_DIR}/test-output")
  add_dependencies(test_render_memory zorvo)
  add_test(NAME render.screenshot_memory
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_render_memory>)
  set_tests_properties(render.screenshot_memory PROPERTIES LABELS window TIMEOUT 300)
endif()

# Window test: the GL passes (screen layers between cameras, texture offsets, see-through materials).
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_render_gl_passes tests/engine/render/GlPassesWindowTest.cpp)
  target_compile_options(test_render_gl_passes PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_render_gl_passes PRIVATE zorvo_engine GTest::gtest_main)
  target_compile_definitions(test_render_gl_passes PRIVATE
                             ZORVO_GL_PASSES_PNG="${CMAKE_BINARY_DIR}/test-output/gl-passes.png")
  add_test(NAME render.gl_passes
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_render_gl_passes>)
  set_tests_properties(render.gl_passes PROPERTIES LABELS window TIMEOUT 120)
endif()

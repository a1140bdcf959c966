zorvo_add_test(test_engine_render LABEL unit SOURCES
  tests/engine/render/CameraViewTest.cpp
  tests/engine/render/DrawList2DTest.cpp
  tests/engine/render/ImagesTest.cpp
  tests/engine/render/MeshFactoryTest.cpp
  tests/engine/render/RenderComponentsTest.cpp
  tests/engine/render/TextCacheTest.cpp
)
add_dependencies(test_engine_render zorvo_fonts)

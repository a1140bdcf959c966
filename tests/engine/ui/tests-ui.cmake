zorvo_add_test(test_engine_ui LABEL unit SOURCES
  tests/engine/ui/LayoutTest.cpp
  tests/engine/ui/PointerTest.cpp
  tests/engine/ui/WidgetTest.cpp
  tests/engine/ui/DrawTest.cpp
  tests/engine/ui/ClipTest.cpp
  tests/engine/ui/ListWidgetTest.cpp
  tests/engine/ui/SpriteTest.cpp
)

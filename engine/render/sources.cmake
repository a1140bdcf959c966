list(APPEND ZORVO_ENGINE_SOURCES
  engine/render/CameraView.cpp
  engine/render/DrawList2D.cpp
  engine/render/Font.cpp
  engine/render/Image.cpp
  engine/render/MeshData.cpp
  engine/render/RenderFrame.cpp
  engine/render/TextCache.cpp
)

list(APPEND ZORVO_ENGINE_SOURCES
  engine/platform/Assets.cpp
  engine/platform/DesktopServices.cpp
  engine/platform/DeviceId.cpp
  engine/platform/GameRandom.cpp
  engine/platform/GuestCredential.cpp
  engine/platform/InAppStore.cpp
  engine/platform/KeptSecret.cpp
  engine/platform/PreferencesStore.cpp
  engine/platform/RewardedAds.cpp
  engine/platform/XdgDirs.cpp
)
# The source tree's assets folder is the last place searched, so tests and uninstalled runs find
# the authored data without copying it.
set_source_files_properties(engine/platform/Assets.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZORVO_SOURCE_ASSETS_FALLBACK=\"${CMAKE_SOURCE_DIR}/assets\"")

zorvo_add_test(test_engine_platform LABEL unit SOURCES
  tests/engine/platform/AssetsTest.cpp
  tests/engine/platform/DeviceIdTest.cpp
  tests/engine/platform/GameRandomTest.cpp
  tests/engine/platform/GuestCredentialTest.cpp
  tests/engine/platform/InAppStoreTest.cpp
  tests/engine/platform/PreferencesStoreTest.cpp
  tests/engine/platform/RewardedAdsTest.cpp
)

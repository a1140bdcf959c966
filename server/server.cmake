# The companion game server: library zorvo_server (linked by the game for its embedded default, the
# tests and the benchmarks) and the standalone executable zorvo-server.
find_package(SQLiteCpp REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost REQUIRED)
include(${CMAKE_SOURCE_DIR}/server/sources.cmake)
include(${CMAKE_SOURCE_DIR}/server/game/sources.cmake)
include(${CMAKE_SOURCE_DIR}/server/event/sources.cmake)

add_library(zorvo_server ${ZORVO_LIBRARY_TYPE} ${ZORVO_SERVER_SOURCES})
target_include_directories(zorvo_server PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(zorvo_server PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(zorvo_server PUBLIC zorvo_log zorvo_net_codec zorvo_rules Boost::boost OpenSSL::SSL OpenSSL::Crypto
                      SQLiteCpp nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog Threads::Threads)

add_executable(zorvo-server server/main.cpp)
target_compile_options(zorvo-server PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(zorvo-server PRIVATE zorvo_server)
target_compile_definitions(zorvo-server PRIVATE ZORVO_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

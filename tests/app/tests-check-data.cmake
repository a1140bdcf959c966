# The content check run as a program on the packaged assets and on a deliberately broken copy.
zorvo_add_test(test_app_check_data LABEL integration SOURCES tests/app/CheckDataTest.cpp)
target_compile_definitions(test_app_check_data PRIVATE ZORVO_APP="$<TARGET_FILE:zorvo>")
add_dependencies(test_app_check_data zorvo)

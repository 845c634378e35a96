# The custom mode's tests. The rules tables and the editing copies join the
# override screen's gtest program; the final configuration built from custom
# groups and rules needs the configuration builder, so it is a program of its own.
set(OVERRIDES_CUSTOM_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/custom_mode_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_editing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_lists_models_test.cpp)

quorvel_add_gtest(overrides_custom_config_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/custom_config_test.cpp
  LIBS quorvel_core_config)
target_compile_definitions(overrides_custom_config_test PRIVATE
  QUORVEL_CUSTOM_CONFIG_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

# The pages and sheets in Qt Quick, over the real providers on in-memory services.
if(TARGET quorvel_test_state_qml)
  quorvel_add_qml_test(custom_mode_qml_test LABEL ui
    DIR "${CMAKE_CURRENT_LIST_DIR}/qml"
    MAIN "${CMAKE_CURRENT_LIST_DIR}/custom_qml_test_main.cpp"
    LIBS quorvel_views_overrides quorvel_views_overridesplugin quorvel_test_state_qml)
endif()

# The sheets and the groups list on a real X server.
if(TARGET quorvel_test_pixels)
  quorvel_add_gtest(custom_mode_pixels_test LABEL ui PIXELS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/custom_pixels_test.cpp
    LIBS quorvel_views_overrides quorvel_views_overridesplugin quorvel_test_support quorvel_test_pixels)
  target_include_directories(custom_mode_pixels_test PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
endif()

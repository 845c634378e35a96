# Included by CMakeLists.txt: the input dialogs' pixels (their offscreen tests
# are in widgets_test).

quorvel_add_gtest(widgets_inputs_pixels_test LABEL ui PIXELS
  SOURCES inputs_pixels_test.cpp
  LIBS quorvel_widgets quorvel_widgetsplugin quorvel_test_pixels)
target_compile_definitions(widgets_inputs_pixels_test PRIVATE QUORVEL_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")

# Included by CMakeLists.txt: the tab bar, charts, input dialogs and input pages.

# Tab bar and chart arithmetic.
quorvel_add_gtest(widgets_tab_bar_chart_test LABEL unit
  SOURCES tab_bar_chart_test.cpp
  LIBS quorvel_widgets quorvel_widgetsplugin Qt6::Quick)

quorvel_add_gtest(widgets_inputs_pixels_test LABEL ui PIXELS
  SOURCES inputs_pixels_test.cpp
  LIBS quorvel_widgets quorvel_widgetsplugin Qt6::Quick)
target_compile_definitions(widgets_inputs_pixels_test PRIVATE QUORVEL_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")

# The input pages' model and its selection in the state container.
quorvel_add_gtest(widgets_input_items_test LABEL unit
  SOURCES input_items_model_test.cpp
  LIBS quorvel_widgets quorvel_widgetsplugin Qt6::Quick)

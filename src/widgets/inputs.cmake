# Included by CMakeLists.txt: the segmented tab bar, charts, input dialogs and the list and map input pages.
set(widgets_inputs_qml_files
  qml/SpringValue.qml
  qml/CommonTabBar.qml)
foreach(file IN LISTS widgets_inputs_qml_files)
  get_filename_component(name "${file}" NAME)
  set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
endforeach()
qt_target_qml_sources(quorvel_widgets QML_FILES ${widgets_inputs_qml_files})
target_sources(quorvel_widgets PRIVATE
  tab_bar_geometry.cpp tab_bar_geometry.h
  chart_math.cpp chart_math.h
  charts.cpp charts.h)

# Included by CMakeLists.txt: the segmented tab bar, charts, input dialogs and the list and map input pages.
set(widgets_inputs_qml_files
  qml/SpringValue.qml
  qml/CommonTabBar.qml
  qml/DialogButton.qml
  qml/OutlinedTextField.qml
  qml/InputDialog.qml
  qml/OptionsDialog.qml
  qml/AddDialog.qml
  qml/MessageDialog.qml
  qml/CommonFilledButton.qml
  qml/InputItemsPage.qml
  qml/ListInputPage.qml
  qml/MapInputPage.qml)
foreach(file IN LISTS widgets_inputs_qml_files)
  get_filename_component(name "${file}" NAME)
  set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
endforeach()
qt_target_qml_sources(quorvel_widgets QML_FILES ${widgets_inputs_qml_files})
target_sources(quorvel_widgets PRIVATE
  tab_bar_geometry.cpp tab_bar_geometry.h
  chart_math.cpp chart_math.h
  charts.cpp charts.h
  inputs/dialog_texts.cpp inputs/dialog_texts.h
  inputs/input_items_model.cpp inputs/input_items_model.h
  inputs/selection_store.cpp inputs/selection_store.h)
# The generated QML type registrations include headers by bare name.
target_include_directories(quorvel_widgets PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/inputs")
# The input pages' selection keys.
target_link_libraries(quorvel_widgets PUBLIC quorvel_ids)

# The client's QML modules: the screen areas and the import of the static plugins.
#
# Every static QML plugin is imported through one header, src/qml_plugins.h: each of its
# lines is guarded by a definition that the plugin target passes on to whatever links it,
# so a program imports exactly the plugins it links (a test of the kit only the kit's, the
# client all of them) from the same header.

# quorvel_qml_plugin_import(<module target> <NAME>): programs linking the module's plugin
# see QUORVEL_QML_<NAME> and so import it from qml_plugins.h.
function(quorvel_qml_plugin_import target name)
  target_compile_definitions(${target}plugin INTERFACE QUORVEL_QML_${name})
endfunction()

# quorvel_add_view_module(<area> [URI <uri>] QML_FILES ... [SINGLETONS ...] [SOURCES ...]
#                         [IMPORTS ...] [LIBS ...])
# One screen area = one static library quorvel_views_<area> = one QML module
# Quorvel.Views.<Area> (URI by default from the folder name), its files at
# qrc:/Quorvel/Views/<Area>/<Name>.qml. The C++ types of SOURCES (models/, the rules'
# facade) register declaratively; the generated registrations include their headers by
# bare name, so every folder holding one is on the private include path. The module
# links the kit, the state, actions and enumerations modules; LIBS adds what its C++ needs.
function(quorvel_add_view_module area)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;SINGLETONS;SOURCES;IMPORTS;LIBS" ${ARGN})
  if(NOT ARG_QML_FILES)
    message(FATAL_ERROR "quorvel_add_view_module(${area}): QML_FILES is required")
  endif()
  if(NOT ARG_URI)
    string(SUBSTRING "${area}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${area}" 1 -1 rest)
    set(ARG_URI "Quorvel.Views.${first}${rest}")
  endif()
  set(target quorvel_views_${area})
  string(REPLACE "." "_" define "${ARG_URI}")
  string(TOUPPER "${define}" define)
  string(REGEX REPLACE "^QUORVEL_" "" define "${define}")

  foreach(file IN LISTS ARG_QML_FILES)
    get_filename_component(name "${file}" NAME)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
  endforeach()
  foreach(file IN LISTS ARG_SINGLETONS)
    set_source_files_properties("${file}" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endforeach()

  set(sources_arg "")
  if(ARG_SOURCES)
    set(sources_arg SOURCES ${ARG_SOURCES})
  endif()
  set(imports_arg "")
  if(ARG_IMPORTS)
    set(imports_arg IMPORTS ${ARG_IMPORTS})
  endif()
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /
    QML_FILES ${ARG_QML_FILES}
    ${sources_arg}
    ${imports_arg}
    DEPENDENCIES QtQuick)

  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  set(registration_dirs "")
  foreach(file IN LISTS ARG_SOURCES)
    if(file MATCHES "\\.h$")
      get_filename_component(dir "${CMAKE_CURRENT_SOURCE_DIR}/${file}" DIRECTORY)
      list(APPEND registration_dirs "${dir}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES registration_dirs)
  if(registration_dirs)
    target_include_directories(${target} PRIVATE ${registration_dirs})
  endif()
  target_link_libraries(${target}
    PUBLIC quorvel_widgets quorvel_widgetsplugin quorvel_providers_qml quorvel_providers_qmlplugin
           quorvel_actions_qml quorvel_actions_qmlplugin quorvel_enums_qml quorvel_enums_qmlplugin
           Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_LIBS})
  quorvel_qml_plugin_import(${target} ${define})
endfunction()

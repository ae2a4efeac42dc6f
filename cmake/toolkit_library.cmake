# toolkit_library(NAME <name> [SOURCES <file>...] [HEADERS <folder>...] [INTERFACE] [NO_INSTALL])
#
# One library of the toolkit: the target lawyer2d_<name> (a name no game's
# own target takes), the alias lawyer2d::<name>, and the same name in the
# installed package (EXPORT_NAME). Its headers are included from the source
# root ("platform/core/runtime.h") in the build tree and from include/lawyer2d
# when installed, so a game writes the same includes either way.
#
# HEADERS: folders, relative to the source root, whose *.h files are
# installed under include/lawyer2d/ in the same layout (default: the folder
# of the calling CMakeLists.txt). INTERFACE: a library of links and headers
# only. NO_INSTALL: built for this tree only (as is everything when
# LAWYER2D_INSTALL is off, the default inside a game).
function(toolkit_library)
  cmake_parse_arguments(L "INTERFACE;NO_INSTALL" "NAME" "SOURCES;HEADERS" ${ARGN})
  set(target lawyer2d_${L_NAME})
  if(L_INTERFACE)
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${target} ${L_SOURCES})
    set(scope PUBLIC)
  endif()
  add_library(lawyer2d::${L_NAME} ALIAS ${target})
  if(EMSCRIPTEN AND NOT L_INTERFACE)
    web_compile_for_size(${target} ${L_NAME}) # cmake/web.cmake
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_NAME})
  target_compile_features(${target} ${scope} cxx_std_20)
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lawyer2d>)
  if(L_NO_INSTALL OR NOT LAWYER2D_INSTALL)
    return()
  endif()

  install(TARGETS ${target} EXPORT lawyer2dTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT L_HEADERS)
    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(L_HEADERS ${here})
  endif()
  foreach(folder ${L_HEADERS})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lawyer2d/${folder})
  endforeach()
endfunction()

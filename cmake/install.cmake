# What `cmake --install` puts under the prefix:
#   include/lawyer2d/...              the headers (toolkit_library installs them)
#   lib/liblawyer2d_*.a               the libraries
#   lib/cmake/lawyer2d/               the CMake package: find_package(lawyer2d)
#   lib/pkgconfig/lawyer2d.pc         the pkg-config file: pkg-config lawyer2d
#   lib/lawyer2d/lawyer-demo          the demo and the runner of Lua games,
#   lib/lawyer2d/lawyer2d               with "Lawyer Anims" beside them,
#   bin/lawyer-demo, bin/lawyer2d       and links to them
#   bin/color-picker, bin/lawyer-art  the colour picker and the art tool
include(CMakePackageConfigHelpers)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lawyer2d)

install(EXPORT lawyer2dTargets NAMESPACE lawyer2d:: DESTINATION ${config_dir})
configure_package_config_file(cmake/lawyer2dConfig.cmake.in
  ${PROJECT_BINARY_DIR}/lawyer2dConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lawyer2dConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lawyer2dConfig.cmake ${PROJECT_BINARY_DIR}/lawyer2dConfigVersion.cmake
  DESTINATION ${config_dir})
install(FILES cmake/dependencies.cmake DESTINATION ${config_dir} RENAME lawyer2dDependencies.cmake)

# The .pc file finds the prefix from its own place, so that it stays right
# under whatever prefix `cmake --install --prefix` is given.
file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(cmake/lawyer2d.pc.in ${PROJECT_BINARY_DIR}/lawyer2d.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lawyer2d.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The demo enters its executable's folder (the link resolved) to find its
# pictures, and the runner of Lua games finds them there too, so the three
# live in a folder of their own, with links in bin/.
set(LAWYER2D_DEMO_DIR lib/lawyer2d CACHE STRING "Where the demo, the game runner and their pictures are installed, under the prefix")

# install_linked_program(TARGET NAME): installs TARGET into the demo's folder
# as NAME, and a link bin/NAME to it.
function(install_linked_program target name)
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${LAWYER2D_DEMO_DIR} RENAME ${name})
  file(RELATIVE_PATH bin_to_program /${CMAKE_INSTALL_BINDIR} /${LAWYER2D_DEMO_DIR}/${name})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    message(STATUS \"Installing: \${link} -> ${bin_to_program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${bin_to_program}\" \"\${link}\" SYMBOLIC)")
endfunction()

if(TARGET lawyer-demo)
  install_linked_program(lawyer-demo lawyer-demo)
  install(DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Lawyer Anims" DESTINATION ${LAWYER2D_DEMO_DIR})
endif()
# The runner of Lua games (`play` in the build tree) is installed as
# lawyer2d: Debian's sox already ships /usr/bin/play.
if(TARGET play)
  install_linked_program(play lawyer2d)
endif()
foreach(program color-picker lawyer-art)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

include(cmake/package.cmake)

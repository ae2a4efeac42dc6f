# The libraries that the toolkit's own libraries link, with the Debian 12
# package that brings each. The build (CMakeLists.txt) and the installed CMake
# package (lawyer2dConfig.cmake) both find them through
# lawyer2d_find_dependencies(); the Debian package recommends the same
# packages (cmake/package.cmake).
#
# A target that is missing stops the configure step with the Debian packages
# to install; left to the generate step, it fails there without saying so.
#
# Each entry: the target a library links, its Debian package, then how to
# find it: the arguments of find_package, or PKGCONFIG and a pkg-config module.
set(LAWYER2D_DEPENDENCIES
  "SDL2::SDL2 libsdl2-dev SDL2"
  "OpenGL::GL libgl-dev OpenGL COMPONENTS OpenGL GLX"
  # CMake's FindOpenGL makes OpenGL::GLX only beside the GLVND OpenGL::OpenGL,
  # which needs libOpenGL.so.
  "OpenGL::GLX libopengl-dev OpenGL COMPONENTS OpenGL GLX"
  "X11::X11 libx11-dev X11"
  "PNG::PNG libpng-dev PNG"
  "JPEG::JPEG libjpeg62-turbo-dev JPEG"
  "Freetype::Freetype libfreetype-dev Freetype"
  "Fontconfig::Fontconfig libfontconfig-dev Fontconfig"
  "Threads::Threads libc6-dev Threads"
  "PkgConfig::LAWYER2D_LUA liblua5.4-dev PKGCONFIG lua5.4-c++"
  "PkgConfig::LAWYER2D_SNDFILE libsndfile1-dev PKGCONFIG sndfile"
  "PkgConfig::LAWYER2D_SAMPLERATE libsamplerate0-dev PKGCONFIG samplerate")

# Every Debian package named above, and pkg-config, which finds Lua,
# libsndfile and libsamplerate.
set(LAWYER2D_DEPENDENCY_PACKAGES pkg-config)
foreach(entry IN LISTS LAWYER2D_DEPENDENCIES)
  separate_arguments(words UNIX_COMMAND "${entry}")
  list(GET words 1 package)
  list(APPEND LAWYER2D_DEPENDENCY_PACKAGES ${package})
endforeach()
list(REMOVE_DUPLICATES LAWYER2D_DEPENDENCY_PACKAGES)

# pkg-config, found in the scope that includes this file: FindPkgConfig's
# pkg_check_modules needs the variables it sets.
find_package(PkgConfig QUIET)

# One lookup, in a function of its own so that what it sets stays inside.
# A pkg-config module's prefix is the name its target has after PkgConfig::.
function(_lawyer2d_find quiet target)
  if(ARGV2 STREQUAL "PKGCONFIG")
    if(NOT PKG_CONFIG_FOUND)
      return()
    endif()
    if(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL)
      set(global GLOBAL)
    endif()
    string(REPLACE "PkgConfig::" "" prefix ${target})
    pkg_check_modules(${prefix} QUIET ${global} IMPORTED_TARGET ${ARGV3})
  else()
    find_package(${ARGN} ${quiet})
  endif()
endfunction()

# lawyer2d_find_dependencies(<missing variable> [QUIET]): finds every
# dependency, never as REQUIRED, so that what is missing is told in one
# message: <missing variable> is set to it (naming the Debian packages to
# install), or to nothing when every target was found.
function(lawyer2d_find_dependencies missing_variable)
  set(quiet ${ARGN})
  set(targets)
  set(packages)
  foreach(entry IN LISTS LAWYER2D_DEPENDENCIES)
    separate_arguments(words UNIX_COMMAND "${entry}")
    list(POP_FRONT words target package)
    if(NOT TARGET ${target})
      _lawyer2d_find("${quiet}" ${target} ${words})
    endif()
    if(NOT TARGET ${target})
      list(APPEND targets ${target})
      if(words MATCHES "^PKGCONFIG" AND NOT PKG_CONFIG_EXECUTABLE)
        list(APPEND packages pkg-config)
      endif()
      list(APPEND packages ${package})
    endif()
  endforeach()
  set(message)
  if(targets)
    list(REMOVE_DUPLICATES packages)
    list(JOIN targets ", " targets)
    list(JOIN packages " " packages)
    set(message "lawyer2d links ${targets}, which CMake did not find. Install the Debian packages that provide them: apt-get install ${packages}")
  endif()
  set(${missing_variable} "${message}" PARENT_SCOPE)
endfunction()

# lawyer2d_require(<target> <Debian package>): after a find_package or
# pkg_check_modules of the build's own (tools, tests, benchmarks), stops the
# configure step, naming the package to install, when <target> is missing.
function(lawyer2d_require target package)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "lawyer2d links ${target}, which CMake did not find. Install the Debian package that provides it: apt-get install ${package}")
  endif()
endfunction()

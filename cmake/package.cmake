# A Debian package of everything `cmake --install` puts down:
#   cpack -G DEB --config <build>/CPackConfig.cmake   (scripts/package does it all)
# Its run-time dependencies come from the libraries the programs link
# (dpkg-shlibdeps, from dpkg-dev); the development packages that a game built
# against the headers and libraries needs are recommended.
set(CPACK_PACKAGE_NAME lawyer2d)
set(CPACK_PACKAGE_VENDOR "The Lawyer 2D developers")
set(CPACK_PACKAGE_CONTACT "The Lawyer 2D developers <lawyer2d@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 2D game toolkit on SDL2 and OpenGL, with the Lawyer demo")
set(CPACK_PACKAGE_DESCRIPTION "A C++20 toolkit for small 2D games: window, batched OpenGL drawing,
picture decoding, picture piles, frame animations, colour records and a Lua
script engine, usable with find_package(lawyer2d) or pkg-config. Includes the
Lawyer demo (lawyer-demo), the colour picker and the art tool.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY lawyer2d)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL.so.1 itself when it makes an OpenGL window on X11, so no
# linked library names it; it brings the Mesa drivers with it. The default
# font (LoadFont("")) is DejaVu Sans, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
# What a game built against the headers and libraries needs: the packages
# that the installed CMake package finds (cmake/dependencies.cmake).
list(JOIN LAWYER2D_DEPENDENCY_PACKAGES ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
include(CPack)

# The web build's dependencies, in place of the desktop's find_package calls:
# the static WebAssembly libraries that scripts/web-deps builds from Debian's
# sources, found through CMAKE_FIND_ROOT_PATH (scripts/web passes their
# folders). The same target names as on the desktop, so the libraries'
# CMakeLists need no second spelling.

# Link options of every program: the blocking frame loops wait for the
# browser's next frame (ASYNCIFY), Lua errors unwind as C++ exceptions, and
# the memory grows as pictures come.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency)
# The optimised program is linked for size: the wasm is what a page
# downloads, and its calls measured no slower than at -O3.
add_link_options($<$<NOT:$<CONFIG:Debug>>:-Oz>)
# The toolkit's libraries are compiled for size too, but for those a frame
# runs through, which keep the build type's -O3: drawing, the backend and
# the atlas, the Lua engine and its bindings, the frame loops of the runner
# and the demo (whose functions web_frame_path names as -O3 makes them),
# and what games call each frame: text, collisions, the actors. The others
# load files (pictures, sounds, piles) and mix sound, and -O3 made them
# 180 KB larger (its inlining of the header libraries they use: stb, the
# standard library's).
set(LAWYER2D_WEB_FRAME_LIBRARIES platform_core platform_draw platform_web platform_atlas platform_gl bindings script
  play app collision actors draw platform_text platform_text_layout text_box)
function(web_compile_for_size target name)
  if(NOT name IN_LIST LAWYER2D_WEB_FRAME_LIBRARIES)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Os>)
  endif()
endfunction()

# Waiting for the next frame unwinds the whole call stack to the browser and
# rewinds it after. By default ASYNCIFY instruments every function that might
# be on that stack, which is nearly all of them, since any call through a
# pointer might lead to the wait: it doubles the code and slows every call.
# web_frame_path(TARGET FUNCTIONS...) instruments, in one of the toolkit's
# own programs, only the functions that are on the stack while a frame is
# waited for: main, the frame loop, the backend's PresentFrame, and
# FUNCTIONS, the rest of the program's own way there (the runtime's
# PresentFrame too, where the optimiser has not inlined it). The
# patterns are the functions' names in the optimised wasm (a '*' matches
# anything); one that matches nothing is reported when the program is
# linked. Any other program, and an unoptimised build, keeps the default.
set(LAWYER2D_WEB_FRAME_PATH "main" "lawyer2d::RunFrameLoop(*)" "lawyer2d::WebBackend::PresentFrame()")
# The way from a Lua call to PresentFrame, for a game's own frame loop: Lua
# to Lua calls, pcall and xpcall, coroutines, and the C function PresentFrame.
set(LAWYER2D_WEB_LUA_FRAME_PATH "lawyer2d::PresentFrame()" "lua_pcallk" "lua_callk" "luaD_pcall(*)" "luaD_call(*)" "luaD_callnoyield(*)"
  "luaD_precall(*)" "precallC(*)" "f_call(*)" "luaV_execute(*)" "luaB_pcall(*)" "luaB_xpcall(*)"
  "auxresume(*)" "luaB_coresume(*)" "luaB_auxwrap(*)" "unroll(*)" "*PresentFrameLua*")
function(web_frame_path target)
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel|RelWithDebInfo)$")
    return()
  endif()
  list(JOIN LAWYER2D_WEB_FRAME_PATH "\n" text)
  foreach(function IN LISTS ARGN)
    string(APPEND text "\n${function}")
  endforeach()
  set(file ${CMAKE_BINARY_DIR}/frame-path/${target}.txt)
  file(WRITE ${file}.new "${text}\n")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  target_link_options(${target} PRIVATE "-sASYNCIFY_ONLY=@${file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file})
  # -Oz merges similar functions into new ones before ASYNCIFY runs, under
  # names the patterns cannot know: linked at -Os, the program is shrunk
  # with -Oz once it is instrumented.
  target_link_options(${target} PRIVATE -Os)
  find_program(LAWYER2D_WASM_OPT wasm-opt REQUIRED)
  set(wasm $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm)
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${LAWYER2D_WASM_OPT} --mvp-features -Oz ${wasm} -o ${wasm}
    VERBATIM)
  # The JavaScript, minified (names included) by terser, as emscripten's own
  # closure step would: Debian's closure compiler is too old for it. Only
  # Module keeps its name, the object the page and its tests talk to; all
  # they use of it are properties, which keep theirs.
  find_program(LAWYER2D_TERSER terser REQUIRED)
  set(js $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${LAWYER2D_TERSER} ${js} --toplevel --compress passes=2 --mangle reserved=[Module] -o ${js} VERBATIM)
endfunction()

# web_library(TARGET LIBRARY HEADER [SUBFOLDER]): an imported static library
# and the folder of its headers (with SUBFOLDER appended, where the header
# sits one folder down).
function(web_library target library header)
  string(MAKE_C_IDENTIFIER ${target} name)
  # Found afresh at every configure: a new version lives in a new folder.
  unset(${name}_LIBRARY CACHE)
  unset(${name}_INCLUDE CACHE)
  find_library(${name}_LIBRARY NAMES ${library} REQUIRED)
  find_path(${name}_INCLUDE ${header} REQUIRED)
  set(include ${${name}_INCLUDE})
  if(ARGC GREATER 3)
    set(include ${include}/${ARGV3})
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${${name}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${include})
endfunction()

web_library(ZLIB::ZLIB z zlib.h)
web_library(PNG::PNG png16 png.h)
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)
web_library(JPEG::JPEG jpeg jpeglib.h)
web_library(Freetype::Freetype freetype freetype2/ft2build.h freetype2)
web_library(PkgConfig::LAWYER2D_LUA lua5.4-c++ lua5.4/lua.hpp lua5.4)
web_library(PkgConfig::LAWYER2D_SNDFILE sndfile sndfile.h)
# The codecs libsndfile was built on (their decoders: scripts/web-deps),
# each after those that use it.
foreach(codec vorbis FLAC opus ogg)
  unset(LAWYER2D_CODEC_${codec} CACHE)
  find_library(LAWYER2D_CODEC_${codec} ${codec} REQUIRED)
  target_link_libraries(PkgConfig::LAWYER2D_SNDFILE INTERFACE ${LAWYER2D_CODEC_${codec}})
endforeach()
web_library(PkgConfig::LAWYER2D_SAMPLERATE samplerate samplerate.h)
# stb's headers are Debian's; the system's include folder holds the
# desktop's C library too, so the web build gets a folder with just them.
foreach(header stb_image.h stb_image_resize.h)
  string(MAKE_C_IDENTIFIER ${header} name)
  find_file(LAWYER2D_STB_${name} ${header} PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${LAWYER2D_STB_${name}} DESTINATION ${CMAKE_BINARY_DIR}/web-include/stb)
endforeach()
set(LAWYER2D_STB_INCLUDE_DIRS ${CMAKE_BINARY_DIR}/web-include)
# Threads start only where the page is served with cross-origin isolation;
# the folder loads decode on the calling thread when none starts.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The web build: the game and its tests compiled with emscripten to WebAssembly. Configured by
# scripts/web (emcmake cmake -DFARM_WEB_DEPS=<the folder scripts/web-deps printed>); no
# threads, WebGL2 for drawing, the saves in the browser's IndexedDB.
include(${CMAKE_CURRENT_LIST_DIR}/Dependencies.cmake)

# Debian's emscripten runs its JavaScript tools at link time with the packaged node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The C++ library of the toolchain lacks the standard names of coroutines and the
# floating-point number texts: the headers in libcxx/ add them, ahead of the library's own.
set(FARM_WEB_LIBCXX ${CMAKE_CURRENT_LIST_DIR}/libcxx)
# Exceptions are WebAssembly's own (browsers and node 20 run them): the code in between a throw
# and its catch runs at full speed, where the JavaScript form called out of the program around
# every call that may throw. The libraries in the cache are built the same way.
add_compile_options(-isystem ${FARM_WEB_LIBCXX} -fcoroutines-ts
                    -Wno-deprecated-experimental-coroutine -fwasm-exceptions -sUSE_SDL=0)
add_link_options(-fwasm-exceptions -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1)
add_library(farm_web_libcxx STATIC ${FARM_WEB_LIBCXX}/FloatCharconv.cpp)

# Tests run under node with the machine's files (the source tree's assets, temporary folders)
# and end with their exit code. Node's own fetch would break the loader of this emscripten.
find_program(FARM_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${FARM_NODE} --no-experimental-fetch)

# farm_web_test_program(TARGET): link a test executable to run under node. Its code is compiled
# as the game's is; the link skips the whole-program optimiser (-O1), which takes ten times as
# long as the link itself.
function(farm_web_test_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -O1)
endfunction()

# farm_web_page(TARGET): link the game as the page's program: WebGL2, the assets and the font
# packed into its .data file, IndexedDB for the saves. The game draws with WebGL2's core alone,
# so its context is made without turning on each of the browser's extensions first (about 30
# calls, each a wait for the GPU's process, before the first frame).
function(farm_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set_target_properties(${target} PROPERTIES SUFFIX .html
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/page)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sMINIFY_HTML=0 -lidbfs.js
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@/assets/fonts/DejaVuSans-Bold.ttf"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library-functions.json)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library-functions.json)
endfunction()

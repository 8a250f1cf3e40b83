# The web game's libraries: built once with emscripten by scripts/web-deps into a cache folder
# (FARM_WEB_DEPS), and given here the same target names the native build finds in Debian's
# packages, so the layers' CMakeLists are the same for both.
set(FARM_WEB_DEPS "" CACHE PATH "The libraries built by scripts/web-deps (the folder it prints)")
if(NOT EXISTS "${FARM_WEB_DEPS}/.complete")
  message(FATAL_ERROR "FARM_WEB_DEPS must name the folder scripts/web-deps printed")
endif()
set(deps ${FARM_WEB_DEPS})

# farm_web_library(TARGET INCLUDE_DIR LIBRARIES...): an imported target of the cache's static
# libraries (given by file name) with one include folder.
function(farm_web_library target include)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files ${deps}/lib/${lib})
  endforeach()
  target_include_directories(${target} SYSTEM INTERFACE ${include})
  target_link_libraries(${target} INTERFACE ${files})
endfunction()

farm_web_library(glm::glm ${deps}/include)
farm_web_library(nlohmann_json::nlohmann_json ${deps}/include)
farm_web_library(CLI11::CLI11 ${deps}/include)
farm_web_library(box2d::box2d ${deps}/include libbox2d.a)
farm_web_library(fmt::fmt ${deps}/include libfmt.a)
farm_web_library(spdlog::spdlog ${deps}/include libspdlog.a)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
farm_web_library(SQLite::SQLite3 ${deps}/include libsqlite3.a)
farm_web_library(GTest::gtest ${deps}/include libgtest.a)
farm_web_library(GTest::gtest_main ${deps}/include libgtest_main.a)
target_link_libraries(GTest::gtest_main INTERFACE GTest::gtest)
farm_web_library(GTest::gmock ${deps}/include libgmock.a)
# The web build has no threads: the threads target is empty.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

foreach(part Recast Detour DetourCrowd DetourTileCache)
  farm_web_library(Recast::${part} ${deps}/include/recastnavigation lib${part}.a)
endforeach()

# The window: SDL2 with its mixer (WAV only), WebGL2 through the GLES3 headers, Dear ImGui
# with its SDL2 and OpenGL3 backends, stb_image_write for screenshots, stb_truetype for the
# font's glyph boxes.
farm_web_library(SDL2::SDL2 ${deps}/include/SDL2 libSDL2.a)
farm_web_library(SDL2_mixer::SDL2_mixer ${deps}/include/SDL2 libSDL2_mixer.a)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
farm_web_library(PkgConfig::IMGUI ${deps}/include/imgui libimgui.a)
target_link_libraries(PkgConfig::IMGUI INTERFACE SDL2::SDL2)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/gl)
add_library(farm_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/gl/StbImageWrite.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/gl/StbTrueType.cpp)
target_include_directories(farm_web_stb SYSTEM PUBLIC ${deps}/include/stb)
add_library(PkgConfig::STB ALIAS farm_web_stb)

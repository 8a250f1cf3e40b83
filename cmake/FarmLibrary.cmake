# The layers' include boundaries. Every library sees only its own folder and the folders of
# the libraries it links: each layer gets an include root in the build tree that holds one
# link, named after its folder, to that folder. A header of a layer that a library does not
# link is then not found, so a wrong-way include fails to build. Folders added inside a layer
# are covered at once; a new layer is one farm_library call.
set(FARM_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)

# farm_layer_root(NAME DIR): the include root that shows DIR (a folder of the source tree) as
# <folder name>/..., in a root of its own.
function(farm_layer_root name dir)
  get_filename_component(folder ${dir} NAME)
  set(root ${FARM_LAYER_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  endif()
  set(FARM_LAYER_ROOT ${root} PARENT_SCOPE)
endfunction()

# farm_library(NAME DIR DEPS...): a static library of every .cpp under DIR that may include
# its own headers and those of DEPS (and what they link), nothing else.
function(farm_library name dir)
  farm_layer_root(${name} ${dir})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)  # headers only, so far
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${FARM_LAYER_ROOT})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${FARM_LAYER_ROOT})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# farm_tests(NAME DIR DEPS...): one GoogleTest executable of every .cpp under DIR. Tests may
# include anything of the tree.
function(farm_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/SourceAssets.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE FARM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             FARM_TEST_BINARY="$<TARGET_FILE:${name}>")
  include(GoogleTest)
  if(EMSCRIPTEN)  # run under node, labelled so that `ctest -L web` picks them
    farm_web_test_program(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS web)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

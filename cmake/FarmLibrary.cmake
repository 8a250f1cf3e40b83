# The layers' include boundaries. Every library sees only its own folder and the folders of
# the libraries it links: each layer gets an include root in the build tree that holds one
# link, named after its folder, to that folder. A header of a layer that a library does not
# link is then not found, so a wrong-way include fails to build. A folder named `internal`
# holds what only its own layer uses: the layers above see the layer through a second root
# that leaves those folders out. Files and folders added inside a layer are covered at the
# next build; a new layer is one farm_library call.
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

# farm_public_root(NAME DIR): the include root that shows DIR as <folder name>/... without
# its internal folders, made afresh at every configure so that it follows the tree.
function(farm_public_root name dir)
  get_filename_component(folder ${dir} NAME)
  set(root ${FARM_LAYER_ROOTS}/public/${name})
  file(REMOVE_RECURSE ${root})
  file(GLOB_RECURSE internals LIST_DIRECTORIES true ${dir}/*)
  list(FILTER internals INCLUDE REGEX "/internal$")
  farm_public_mirror(${dir} ${root}/${folder} "${internals}")
  set(FARM_PUBLIC_ROOT ${root} PARENT_SCOPE)
endfunction()

# farm_public_mirror(FROM TO INTERNALS): TO shows FROM less the INTERNALS folders. A folder
# with no internal folder inside is one link; the others are mirrored entry by entry.
function(farm_public_mirror from to internals)
  if(NOT internals)
    file(CREATE_LINK ${from} ${to} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${to})
  file(GLOB entries RELATIVE ${from} ${from}/*)
  foreach(entry ${entries})
    if(entry STREQUAL "internal")
      continue()
    endif()
    set(inside "")
    foreach(internal ${internals})
      string(FIND "${internal}" "${from}/${entry}/" at)
      if(at EQUAL 0)
        list(APPEND inside ${internal})
      endif()
    endforeach()
    farm_public_mirror(${from}/${entry} ${to}/${entry} "${inside}")
  endforeach()
endfunction()

# farm_library(NAME DIR DEPS...): a static library of every .cpp under DIR that may include
# its own headers and those of DEPS (and what they link), nothing else; the libraries that
# link it see its headers less its internal folders.
function(farm_library name dir)
  farm_layer_root(${name} ${dir})
  farm_public_root(${name} ${dir})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)  # a new header remakes the roots
  if(NOT sources)  # headers only, so far
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${FARM_PUBLIC_ROOT})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PRIVATE ${FARM_LAYER_ROOT} PUBLIC ${FARM_PUBLIC_ROOT})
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

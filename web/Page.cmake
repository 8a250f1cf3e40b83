# farm_page_layout(TARGET): after the page's program links, lays out the page beside it: the
# page's files copied, its icons drawn, its service worker named after this build.
find_program(FARM_NODE node REQUIRED)
set(FARM_PAGE_SOURCE ${CMAKE_CURRENT_LIST_DIR})

function(farm_page_layout target)
  set(page $<TARGET_FILE_DIR:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different index.html page.css page.js
            manifest.webmanifest ${page}/
    COMMAND ${FARM_NODE} make-icons.mjs ${page}/icons
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DWORKER=${FARM_PAGE_SOURCE}/service-worker.js
            -P ${FARM_PAGE_SOURCE}/StampWorker.cmake
    WORKING_DIRECTORY ${FARM_PAGE_SOURCE}
    COMMENT "Laying out the page"
    VERBATIM)
  file(GLOB page_files CONFIGURE_DEPENDS ${FARM_PAGE_SOURCE}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_files})
endfunction()

# Counts what one include of a header makes the compiler read, and fails when that is more
# than a limit: a header that nearly every file includes stays cheap to include.
#   cmake -DCOMPILER=... -DCOMPILER_ID=... -DSTANDARD=20 -DINCLUDES="a|b" -DHEADER=... \
#         -DLIMIT=100 -DPROBE=probe.cpp -P HeaderCount.cmake
# The count is that of `g++ -M` on a file holding the one include: every word of its rule, so
# the object, the file itself and every header (the system's own too). Other compilers and
# standard libraries read other sets of headers, so the count is made with g++ only.
if(NOT COMPILER_ID STREQUAL "GNU")
  message("skipped: the headers are counted with g++, and this build compiles with ${COMPILER_ID}")
  return()
endif()

file(WRITE ${PROBE} "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags -std=c++${STANDARD} -M)
foreach(folder ${folders})
  list(APPEND flags -I${folder})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${PROBE}
                OUTPUT_VARIABLE rule ERROR_VARIABLE problem RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${HEADER} does not compile on its own:\n${problem}")
endif()
string(REPLACE "\\\n" " " rule "${rule}")
string(STRIP "${rule}" rule)
string(REGEX REPLACE "[ \t\n]+" ";" words "${rule}")
list(LENGTH words count)
if(count GREATER LIMIT)
  message(FATAL_ERROR "${HEADER}: g++ -M counts ${count} (at most ${LIMIT}): it includes a "
                      "heavy header that its users could include themselves")
endif()
message("${HEADER}: g++ -M counts ${count} (at most ${LIMIT})")

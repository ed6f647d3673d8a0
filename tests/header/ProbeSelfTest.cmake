# Builds the public header probe with the platform's headers included first and checks that it
# fails, and fails at every probe: a probe that compiled there could not catch its name.
#   cmake -DBUILD_DIR=... -DSOURCE=.../PublicHeaderProbe.cpp -P ProbeSelfTest.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_COMMAND} --build ${BUILD_DIR} --target public_header_probe_self_test
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(output "${output}${errors}")
if(result EQUAL 0)
  message(FATAL_ERROR "the probe compiled with the platform's headers included: its probes cannot fail")
endif()
file(STRINGS ${SOURCE} probes REGEX "^CHAT_EXPECT_ABSENT\\([A-Za-z_]+\\)")
list(LENGTH probes count)
if(count LESS 10)
  message(FATAL_ERROR "found only ${count} probes in ${SOURCE}")
endif()
foreach(probe IN LISTS probes)
  string(REGEX REPLACE "^CHAT_EXPECT_ABSENT\\(([A-Za-z_]+)\\).*" "\\1" name "${probe}")
  if(NOT output MATCHES "'${name}' is ambiguous")
    message(FATAL_ERROR "the probe of ${name} compiled with the platform's headers included:\n${output}")
  endif()
endforeach()
message(STATUS "all ${count} probes fail where the platform's names and the control's helpers are visible")

# Runs the generator into a fresh folder and compares every file byte for byte with data/.
#   cmake -DGENERATOR=... -DEXPECTED_DIR=... -DOUTPUT_DIR=... -P regenerate_and_compare.cmake
foreach(var GENERATOR EXPECTED_DIR OUTPUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(COMMAND ${GENERATOR} ${OUTPUT_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generator failed: ${result}")
endif()

set(differing "")
foreach(name NEWYEAR.DAT MYEAR.DAT MOONDAY.DAT SEG.DAT BIG1.DAT SIXTY.DAT END_DAY.DAT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${OUTPUT_DIR}/${name} ${EXPECTED_DIR}/${name} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "regenerated files differ from ${EXPECTED_DIR}: ${differing}")
endif()
message(STATUS "all seven files match")

# Reruns the content generators into a scratch folder and compares their output byte for byte
# with the committed files, then runs the font, art and audio checks.
# Called as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DPYTHON=... -DMAPTOOL=... -P check_generators.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_tool)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${SOURCE_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${result}):\n${output}${errors}")
  endif()
endfunction()

function(expect_same generated committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${generated}" "${committed}" RESULT_VARIABLE differs)
  if(differs)
    message(SEND_ERROR "${committed} differs from what its generator writes now: rerun the generator and commit")
  endif()
endfunction()

run_tool("${MAPTOOL}" --out "${WORK_DIR}")
run_tool("${PYTHON}" tools/gen_resources.py --out "${WORK_DIR}")

file(GLOB generated_maps RELATIVE "${WORK_DIR}/maps" "${WORK_DIR}/maps/*")
file(GLOB committed_maps RELATIVE "${SOURCE_DIR}/data/maps" "${SOURCE_DIR}/data/maps/*")
if(NOT generated_maps STREQUAL committed_maps)
  message(SEND_ERROR "data/maps holds ${committed_maps}, the levels give ${generated_maps}")
endif()
foreach(name IN LISTS generated_maps)
  expect_same("${WORK_DIR}/maps/${name}" "${SOURCE_DIR}/data/maps/${name}")
endforeach()
expect_same("${WORK_DIR}/base/maplist.json" "${SOURCE_DIR}/data/base/maplist.json")
expect_same("${WORK_DIR}/base/resources.json" "${SOURCE_DIR}/data/base/resources.json")

run_tool("${PYTHON}" packaging/make_icons.py --out "${WORK_DIR}/icons")
foreach(size 16 32 48 64 128 256)
  expect_same("${WORK_DIR}/icons/${size}x${size}/vellmarch.png" "${SOURCE_DIR}/packaging/icons/${size}x${size}/vellmarch.png")
endforeach()

# The art and audio checks regenerate their files into a scratch folder and
# compare them with the committed ones as well.
run_tool("${PYTHON}" tools/font/check_font.py)
run_tool("${PYTHON}" tools/art/check_art.py --regen)
run_tool("${PYTHON}" tools/audio/check_audio.py --regen)

# The game's own whole-run checks in CTest (native builds): every mission won
# with three stars by the autopilot, the recorded replays of each theme's first
# mission ending in the state they were recorded in, and a short soak.
if(EMSCRIPTEN OR NOT LANEWAY_TESTS)
  return()
endif()
add_test(NAME levels.validate COMMAND laneway --headless --validate-levels)
foreach(replay stunts1 getaway1 destruction1 endless-destruction)
  add_test(NAME replay.${replay}
    COMMAND laneway --headless --quiet --hash --input ${CMAKE_SOURCE_DIR}/tests/app/replays/${replay}.json)
endforeach()
add_test(NAME soak.short COMMAND laneway --headless --soak 15 --seed 7)
set_tests_properties(levels.validate soak.short PROPERTIES TIMEOUT 300)

# One helper adds a benchmark program: it links the bench support library (lib/jexctrl/bench:
# the ratio against a baseline measured in the same run, the work folders, the heap counter).
# Benchmarks are built when JEX_BENCH is on and Google Benchmark is there.
#
# jex_add_benchmark(<name> SOURCES <files...> [LIBS <targets...>] [DEFINITIONS <defs...>])
function(jex_add_benchmark name)
  if(NOT (JEX_BENCH AND benchmark_FOUND))
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} JexBenchMain)
  if(B_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${B_DEFINITIONS})
  endif()
endfunction()

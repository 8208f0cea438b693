# One helper builds every fuzz target of the suite in two ways:
#  - in every build with tests, as <name>_replay: a plain program that runs the target over its
#    seed corpus, registered as the test <name>_corpus, so every saved crash input stays a
#    regression test;
#  - with JEX_FUZZ=ON (clang), as <name>: the libFuzzer program, with the code under test
#    compiled in so that libFuzzer sees its coverage. The target jex_fuzzers builds them all
#    (scripts/fuzz.sh).
# A fuzzing run works on a copy of the corpus, for example:
#   cp -r corpus/ecrtext /tmp/ecr && bin/fuzz_ecrtext -max_total_time=300 /tmp/ecr
# and every crash input it reports is minimised and saved into the corpus folder.
#
# jex_add_fuzz_target(<name> SOURCES <target source> <code under test...> CORPUS <folder>
#                     [INCLUDES <dirs...>] [LIBS <targets...>] [REPLAY_LIBS <targets...>])
# With REPLAY_LIBS the replay program is only the target source linked to those libraries, which
# hold the code under test already; without it the replay program compiles every source.
set(JEX_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/../lib/jexctrl/fuzz/FuzzReplayMain.cpp)
if(JEX_FUZZ)
  add_custom_target(jex_fuzzers)
endif()

function(jex_add_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS;INCLUDES;REPLAY_LIBS" ${ARGN})
  if(F_REPLAY_LIBS)
    list(GET F_SOURCES 0 replay_sources)
  else()
    set(replay_sources ${F_SOURCES})
  endif()
  # FuzzScratch.h (the scratch folder of a target) lies beside the replay program's main.
  get_filename_component(support_dir ${JEX_FUZZ_REPLAY_MAIN} DIRECTORY)
  if(BUILD_TESTING)
    add_executable(${name}_replay ${replay_sources} ${JEX_FUZZ_REPLAY_MAIN})
    target_include_directories(${name}_replay PRIVATE ${F_INCLUDES} ${support_dir})
    target_link_libraries(${name}_replay PRIVATE ${F_REPLAY_LIBS} ${F_LIBS})
    add_test(NAME ${name}_corpus COMMAND ${name}_replay ${F_CORPUS})
  endif()
  if(JEX_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_include_directories(${name} PRIVATE ${F_INCLUDES} ${support_dir})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    add_dependencies(jex_fuzzers ${name})
  endif()
endfunction()

# Common compile settings and the helpers every subsystem uses to declare its targets.

# ccache in its per-user folder (outside the work tree), with paths taken relative to the source
# tree and the working folder left out of the hash, so that a fresh clone elsewhere on the machine
# (a CI run) reuses the objects of an earlier build. The sloppiness lets precompiled headers be cached.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(TES_CCACHE ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${TES_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TES_CCACHE})
endif()

add_library(tes_options INTERFACE)
target_compile_options(tes_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>
  # gcc 12 reports std::optional members as "maybe used uninitialized" at -O2 where they are not;
  # -Wuninitialized stays on, and the sanitizer build catches real uses.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
if(TES_WERROR)
  target_compile_options(tes_options INTERFACE -Werror)
endif()
if(TES_SANITIZE)
  target_compile_options(tes_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tes_options INTERFACE -fsanitize=address,undefined)
endif()

# A fuzzing build (clang only): every library instrumented for libFuzzer with the sanitizers, and
# the fuzz targets built. scripts/fuzz configures it and runs each target.
if(TES_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TES_FUZZ needs clang (libFuzzer)")
  endif()
  target_compile_options(tes_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(tes_options INTERFACE -fsanitize=address,undefined)
endif()

# tes_library(NAME [STATIC|SHARED] SOURCES ... [LIBS ...])
# A library of one layer; its folder's parent is on the include path, so headers are included
# as "base/Text.h", "platform/sim/SimDesktop.h" and so on.
function(tes_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE tes_options)
  # A library's files share most of their headers (Qt's above all): compiled in batches they are
  # parsed once per batch.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# tes_executable(NAME SOURCES ... [LIBS ...])
function(tes_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tes_options)
endfunction()

# Every test file includes GoogleTest and much of the standard library: one precompiled header,
# built once per configuration and shared by the test programs, saves parsing them a hundred times.
# The tests are compiled with -fPIC, as Qt requires, so that one header serves them all.
# Test code itself needs no optimisation (the libraries it tests keep theirs) and only line tables:
# compiled so it builds four times faster. The header must be compiled the same way to be used.
set(TES_TEST_CODE_FLAGS $<$<NOT:$<CONFIG:Debug>>:-O0 -g1>)
function(tes_use_test_pch name)
  if(NOT TARGET tes_test_pch)
    file(WRITE ${PROJECT_BINARY_DIR}/tes_test_pch.cpp "// the shared precompiled header of the tests\n")
    add_library(tes_test_pch OBJECT ${PROJECT_BINARY_DIR}/tes_test_pch.cpp)
    target_link_libraries(tes_test_pch PRIVATE GTest::gtest GTest::gmock tes_options)
    target_compile_options(tes_test_pch PRIVATE -fPIC ${TES_TEST_CODE_FLAGS})
    target_precompile_headers(tes_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <cstdint> <cstring> <filesystem> <fstream> <functional> <map> <memory> <optional>
      <set> <sstream> <string> <string_view> <utility> <vector>)
  endif()
  target_compile_options(${name} PRIVATE -fPIC ${TES_TEST_CODE_FLAGS}
    # gcc 12 reports "std::string(n, c) + literal", which tests build often, as out of bounds where
    # it is not (its bug 105651), depending on what else is inlined; the sanitizer build checks bounds.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow>)
  target_precompile_headers(${name} REUSE_FROM tes_test_pch)
endfunction()

# tes_test(NAME SOURCES ... [LIBS ...] [ENV VAR=VALUE ...])
# One GoogleTest executable per library keeps the link count low; ctest runs it as one test.
function(tes_test name)
  if(NOT TES_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main tes_options)
  tes_use_test_pch(${name})
  # A test program's files share most of their headers: compiled in batches they are parsed once.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()

# tes_fuzz_target(NAME SOURCES ... LIBS ...)
# A libFuzzer program over one reader of outside input; built only in the fuzzing build. Its seeds
# sit in fuzz/corpus/NAME/ beside it, and a dictionary, if any, in fuzz/NAME.dict.
function(tes_fuzz_target name)
  if(NOT TES_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tes_options)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

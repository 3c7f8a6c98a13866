# Builds for finding faults rather than for playing.
#
# SIDEWAYS_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every target, an undefined
# behaviour stops the program (scripts/sanitize.sh runs the tests this way).
# SIDEWAYS_FUZZ (clang only): libFuzzer targets of the parsers under fuzz/, every library built with
# the fuzzer's coverage instrumentation.
option(SIDEWAYS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SIDEWAYS_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(SIDEWAYS_SANITIZE)
  set(sideways_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${sideways_sanitizers})
  add_link_options(${sideways_sanitizers})
endif()

if(SIDEWAYS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SIDEWAYS_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# One fuzz target per source file under fuzz/, named after the file.
function(sideways_fuzz_targets)
  if(NOT SIDEWAYS_FUZZ)
    return()
  endif()
  # The coverage instrumentation is for what the fuzzers run; clang 14 also fails on some of the
  # tests with it ("cannot represent a difference across sections").
  foreach(target sideways sideways_tests)
    if(TARGET ${target})
      get_target_property(options ${target} COMPILE_OPTIONS)
      list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
      set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
  endforeach()
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(source ${fuzz_sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${SIDEWAYS_WARNINGS})
    target_link_libraries(${name} PRIVATE sideways_content)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()

# Executables of a sanitizer build keep every library loaded (see keep_libraries_loaded.c).
function(sideways_sanitize_executables)
  if(NOT SIDEWAYS_SANITIZE)
    return()
  endif()
  foreach(target sideways sideways_tests)
    if(TARGET ${target})
      target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/keep_libraries_loaded.c)
      target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
    endif()
  endforeach()
endfunction()

# suite_library(<target> [DEPS <targets...>] [PUBLIC_DEPS <targets...>] [ONLY <names...>] [EXCLUDE <names...>])
# One static library from the .cpp and .h files of the calling folder; ONLY and EXCLUDE
# name files without extension, for a folder that makes a model library and its widget part.
# DEPS are what the folder's sources include; PUBLIC_DEPS what its headers include, so its
# users get them too. A folder builds only with what it names (scripts/check-deps compares).
function(suite_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS;ONLY;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_ONLY)
    set(sources)
    foreach(name IN LISTS ARG_ONLY)
      foreach(ext cpp h)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.${ext})
          list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}.${ext})
        endif()
      endforeach()
    endforeach()
  endif()
  foreach(name IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# suite_test(<target> [DEPS <targets...>] [MAIN core|gui|widgets])
# One GoogleTest program from the .cpp files of the calling tests folder. MAIN picks the
# application the shared main makes: widgets (QApplication) unless the tests of a library
# without windows say core (QCoreApplication) or gui (QGuiApplication, to measure fonts):
# a QApplication costs every test process the platform plugin and the style.
function(suite_test target)
  cmake_parse_arguments(ARG "" "MAIN" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    if(ARG_MAIN STREQUAL "core")
      target_link_libraries(${target} PRIVATE suite_test_main_core)
    elseif(ARG_MAIN STREQUAL "gui")
      target_link_libraries(${target} PRIVATE suite_test_main_gui)
    else()
      target_link_libraries(${target} PRIVATE suite_test_main)
    endif()
  endif()
  # Tests are executables of their own: without PIE the loader has no relocations of the
  # test's own to apply, a quarter to a third of what a sanitized test process costs.
  target_link_options(${target} PRIVATE -no-pie)
  # CTest lists and runs each case (a failure names its case, -j spreads them) unless
  # SUITE_CTEST_PER=program, where each program is one test: CI and scripts/test, since a
  # process per case starts the sanitizers and Qt some 1,500 times (minutes on two cores).
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 600)
  # The discovered cases' file is the last one CTest includes; a chooser takes its place.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(POP_BACK includes cases)
  set(chooser ${CMAKE_CURRENT_BINARY_DIR}/${target}_ctest.cmake)
  file(GENERATE OUTPUT ${chooser} CONTENT "\
if(\"\$ENV{SUITE_CTEST_PER}\" STREQUAL \"program\")
  add_test([=[${target}]=] \"$<TARGET_FILE:${target}>\")
  set_tests_properties([=[${target}]=] PROPERTIES TIMEOUT 600 WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")
else()
  include(\"${cases}\")
endif()
")
  list(APPEND includes ${chooser})
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
endfunction()

# suite_bench(<target> [DEPS <targets...>])
function(suite_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

include(GNUInstallDirs)

# suite_install_program(<target> [<desktop file>])
# Installs a program into bin/ and its desktop entry, when it has one, into share/applications/.
function(suite_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(ARGN)
    install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
endfunction()

# suite_fuzz(<name> [DEPS <targets...>])
# One libFuzzer program fuzz_<name> from the .cpp files of fuzz/<name>; its seeds are in
# fuzz/<name>/seeds and its dictionary is fuzz/<name>/<name>.dict.
function(suite_fuzz name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_executable(fuzz_${name} ${sources})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS} suite_fuzz_support)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(suite_fuzzers fuzz_${name})
endfunction()

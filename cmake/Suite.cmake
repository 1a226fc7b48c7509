# Precompiled headers: most of a translation unit's compile time here is parsing Qt's, the
# standard library's and GoogleTest's headers, so each target reuses one of four
# precompiled sets (model or widgets, for libraries or tests) instead of parsing them
# again. A hosting target has Qt's include folders but none of its QT_*_LIB definitions,
# which the headers never test, so the PCH fits every target whatever modules it links.
set(SUITE_PCH_CORE
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile>
  <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QJsonObject>
  <QtCore/QList> <QtCore/QObject> <QtCore/QPointer> <QtCore/QRegularExpression> <QtCore/QSet>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QVariant>
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <string> <utility> <vector>)
set(SUITE_PCH_WIDGETS
  <QtGui/QColor> <QtGui/QFont> <QtGui/QFontMetrics> <QtGui/QMouseEvent> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMainWindow>
  <QtWidgets/QPushButton> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
set(SUITE_PCH_TEST <gtest/gtest.h> <QtCore/QTemporaryDir>)

# The precompiled set for targets of <kind> (core, widgets, test_core, test_widgets), made in
# the top folder so no folder's own settings reach it.
function(suite_pch_host kind)
  set(host suite_pch_${kind})
  set(source ${CMAKE_BINARY_DIR}/suite_pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled headers of the ${kind} targets.\n")
  add_library(${host} STATIC ${source})
  get_target_property(qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(${host} SYSTEM PRIVATE ${qt_includes})
  target_compile_definitions(${host} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  set(headers ${SUITE_PCH_CORE})
  if(kind MATCHES "widgets")
    list(APPEND headers ${SUITE_PCH_WIDGETS})
  endif()
  if(kind MATCHES "^test")
    list(APPEND headers ${SUITE_PCH_TEST})
    # GoogleTest's headers test GTEST_HAS_PTHREAD, which its target defines for every test.
    target_link_libraries(${host} PRIVATE GTest::gtest)
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()
suite_pch_host(core)
suite_pch_host(widgets)

# Gives <target> the precompiled set that fits what it links: the widgets set once it or
# one of its dependencies links Qt's GUI modules; <prefix> is "" or "test_".
function(suite_use_pch target prefix)
  set(kind core)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^Qt6::(Gui|Widgets|PrintSupport)$")
      set(kind widgets)
    elseif(TARGET ${dep})
      get_target_property(dep_kind ${dep} SUITE_PCH_KIND)
      if(dep_kind STREQUAL "widgets")
        set(kind widgets)
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES SUITE_PCH_KIND ${kind})
  target_precompile_headers(${target} REUSE_FROM suite_pch_${prefix}${kind})
endfunction()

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
  suite_use_pch(${target} "" ${ARG_DEPS} ${ARG_PUBLIC_DEPS})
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
  if(ARG_MAIN STREQUAL "core")
    suite_use_pch(${target} test_ ${ARG_DEPS})
  else()
    suite_use_pch(${target} test_ Qt6::Gui)
  endif()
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
  # Beside the tests each seed is one run of the target, so a seed that breaks a property
  # fails the tests, not only a fuzzing run.
  if(SUITE_TESTS)
    file(GLOB seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/seeds/*)
    add_test(NAME fuzz_${name}_seeds COMMAND fuzz_${name} ${seeds})
    set_tests_properties(fuzz_${name}_seeds PROPERTIES TIMEOUT 300 ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()

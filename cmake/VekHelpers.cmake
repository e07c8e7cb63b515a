# Shared build helpers for every folder.

function(vek_component_enabled folder out)
  if(VEK_COMPONENTS STREQUAL "")
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  # A folder is on when it, a parent or a child of it is listed ("core" brings
  # "core/link"; "core/link" needs "core" entered).
  set(result OFF)
  foreach(c IN LISTS VEK_COMPONENTS)
    if(folder STREQUAL c OR folder MATCHES "^${c}/" OR c MATCHES "^${folder}/")
      set(result ON)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(VEK_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QDateTime>
  <QtCore/QObject> <QtCore/QVariant> <memory> <vector> <string>)

# The precompiled headers are built once, by two small targets of their own,
# and reused by every library (vek_pch) and every test program (vek_test_pch):
# one per target cost 20 s of a build each. The test one is an executable
# because a header precompiled for a library (-fPIC) does not serve a program
# (-fPIE).
function(vek_pch_targets)
  set(vazio ${CMAKE_BINARY_DIR}/vek_pch_vazio.cpp)
  file(WRITE ${vazio} "")
  add_library(vek_pch STATIC ${vazio})
  target_link_libraries(vek_pch PRIVATE Qt6::Core)
  target_precompile_headers(vek_pch PRIVATE ${VEK_PCH_HEADERS})
  set_target_properties(vek_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  if(VEK_TESTS)
    set(principal ${CMAKE_BINARY_DIR}/vek_test_pch_main.cpp)
    file(WRITE ${principal} "int main() { return 0; }\n")
    add_executable(vek_test_pch ${principal})
    target_link_libraries(vek_test_pch PRIVATE Qt6::Core GTest::gtest)
    target_precompile_headers(vek_test_pch PRIVATE ${VEK_PCH_HEADERS} <gtest/gtest.h>)
    set_target_properties(vek_test_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  endif()
endfunction()

# vek_precompile(target): the shared precompiled Qt headers.
function(vek_precompile target)
  target_precompile_headers(${target} REUSE_FROM vek_pch)
endfunction()

# vek_add_gtest(NAME name LABEL label SOURCES ... LIBS ... [INCLUDES ...] [DB_FIXTURE])
# One test executable, discovered case by case, carrying its folder's label.
# DB_FIXTURE compiles in the database fixture of tests/core/db, which runs every
# database case on SQLite and on PostgreSQL.
function(vek_add_gtest)
  cmake_parse_arguments(T "DB_FIXTURE" "NAME;LABEL" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT VEK_TESTS)
    return()
  endif()
  set(sources ${T_SOURCES})
  set(includes ${T_INCLUDES} ${CMAKE_SOURCE_DIR}/tests/support)
  if(T_DB_FIXTURE)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/core/db/BancoTeste.cpp ${CMAKE_SOURCE_DIR}/tests/core/db/main.cpp)
    list(APPEND includes ${CMAKE_SOURCE_DIR}/tests/core/db)
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Qt6::Core Qt6::Test)
  target_include_directories(${T_NAME} PRIVATE ${includes})
  target_precompile_headers(${T_NAME} REUSE_FROM vek_test_pch)
  target_compile_definitions(${T_NAME} PRIVATE VEK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                               VEK_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # One ctest test per suite, written when the program is linked.
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_suites.cmake)
  add_custom_command(TARGET ${T_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${T_NAME}> -D OUT=${suites_file} -D NAME=${T_NAME}
            -D LABEL=${T_LABEL} -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/VekTestSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test([==[${T_NAME}_NOT_BUILT]==] [==[${T_NAME}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# vek_requires(ok WHAT name TARGETS t...): ok is ON when every target exists.
# In a full build a missing one stops the configure, naming it, so that a test
# or benchmark never vanishes because a library it needs was renamed; in a
# partial build (VEK_COMPONENTS) the skip is said.
function(vek_requires out)
  cmake_parse_arguments(R "" "WHAT" "TARGETS" ${ARGN})
  set(missing "")
  foreach(t IN LISTS R_TARGETS)
    if(NOT TARGET ${t})
      list(APPEND missing ${t})
    endif()
  endforeach()
  if(NOT missing)
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  if(VEK_COMPONENTS STREQUAL "")
    message(FATAL_ERROR "${R_WHAT} needs ${missing}, which this build does not define")
  endif()
  message(STATUS "${R_WHAT} left out: ${missing} not built with VEK_COMPONENTS=${VEK_COMPONENTS}")
  set(${out} OFF PARENT_SCOPE)
endfunction()

# Adds the listed subfolders of the current folder that exist and are enabled.
function(vek_add_subfolders base)
  foreach(sub IN LISTS ARGN)
    vek_component_enabled(${base}/${sub} enabled)
    if(enabled AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()

# vek_add_fuzzer(NAME fuzz_x SOURCES ... LIBS ...): a libFuzzer target, built only
# in the clang fuzz build (scripts/fuzz). Its seed corpus is tests/data/fuzz/<name>/.
function(vek_add_fuzzer)
  if(NOT VEK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} Qt6::Core)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  # scripts/fuzz builds this target alone: the fuzzers and the libraries they
  # link, not the whole program a second time.
  if(NOT TARGET vek_fuzzers)
    add_custom_target(vek_fuzzers)
  endif()
  add_dependencies(vek_fuzzers ${F_NAME})
endfunction()

# vek_add_bench(NAME name SOURCES ... LIBS ... [APP core|gui|widgets])
# One benchmark program on the shared entry of bench/support, with the kind of
# Qt application it needs (core unless told).
function(vek_add_bench)
  cmake_parse_arguments(B "" "NAME;APP" "SOURCES;LIBS" ${ARGN})
  if(NOT B_APP)
    set(B_APP core)
  endif()
  string(TOUPPER ${B_APP} app)
  add_executable(${B_NAME} ${B_SOURCES} ${CMAKE_SOURCE_DIR}/bench/support/BenchMain.cpp)
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} vek_platform benchmark::benchmark Qt6::Core)
  if(app STREQUAL "WIDGETS")
    target_link_libraries(${B_NAME} PRIVATE Qt6::Widgets)
  elseif(app STREQUAL "GUI")
    target_link_libraries(${B_NAME} PRIVATE Qt6::Gui)
  endif()
  target_compile_definitions(${B_NAME} PRIVATE VEK_BENCH_APP_${app})
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Most targets have no class for moc, yet each would still run the moc scan
# and compile an empty file against the precompiled headers (about 8 minutes
# of a 2-core build in all). vek_prune_automoc() turns AUTOMOC off for every
# target under the current folder whose sources, and the headers moc would
# pair with them, hold no moc macro. A miss shows as a link error, not at run
# time.
function(_vek_needs_moc target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files "")
  foreach(s IN LISTS sources)
    if(s MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE abs)
    list(APPEND files ${abs})
    cmake_path(REMOVE_EXTENSION abs LAST_ONLY OUTPUT_VARIABLE stem)
    foreach(ext .h .hpp _p.h)
      if(EXISTS ${stem}${ext})
        list(APPEND files ${stem}${ext})
      endif()
    endforeach()
  endforeach()
  foreach(f IN LISTS files)
    if(EXISTS ${f} AND NOT IS_DIRECTORY ${f})
      file(STRINGS ${f} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#[ \t]*include[ \t]*[\"<][^\">]*moc[^\">]*[\">]" LIMIT_COUNT 1)
      if(hits)
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(vek_prune_automoc)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(subs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(automoc ${t} AUTOMOC)
      if(automoc)
        _vek_needs_moc(${t} needs)
        if(NOT needs)
          set_target_properties(${t} PROPERTIES AUTOMOC OFF)
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()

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

# vek_precompile(target): precompiled Qt headers keep rebuilds fast.
function(vek_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QDateTime>
    <QtCore/QObject> <QtCore/QVariant> <memory> <vector> <string>)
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
  set(includes ${T_INCLUDES})
  if(T_DB_FIXTURE)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/core/db/BancoTeste.cpp ${CMAKE_SOURCE_DIR}/tests/core/db/main.cpp)
    list(APPEND includes ${CMAKE_SOURCE_DIR}/tests/core/db)
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Qt6::Core Qt6::Test)
  target_include_directories(${T_NAME} PRIVATE ${includes})
  target_compile_definitions(${T_NAME} PRIVATE VEK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                               VEK_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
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
endfunction()

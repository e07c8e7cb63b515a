# Run after a test program is linked (cmake -P): lists its cases and writes one
# ctest test per GoogleTest suite. A process per suite instead of per case
# spares hundreds of program starts (with the sanitizers, half a second each)
# while the suites still run in parallel and report apart.
# Inputs: EXE, OUT, NAME, LABEL, WORKDIR.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE lista ERROR_VARIABLE erros RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}: listing its tests failed (${rc}):\n${lista}\n${erros}")
endif()

string(REPLACE "\n" ";" linhas "${lista}")
set(suites "")
foreach(linha IN LISTS linhas)
  # "Suite." or "Prefix/Suite.  # TypeParam = ..." starts a suite; cases are indented.
  if(linha MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(texto "")
foreach(suite IN LISTS suites)
  set(teste "${NAME}.${suite}")
  string(APPEND texto
    "add_test([==[${teste}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${teste}]==] PROPERTIES LABELS [==[${LABEL}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
endforeach()
if(suites STREQUAL "")
  string(APPEND texto "add_test([==[${NAME}_HAS_NO_TESTS]==] [==[${EXE}]==])\n")
endif()
file(WRITE "${OUT}" "${texto}")

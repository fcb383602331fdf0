# ardvels_test_printers(<target> PRIVATE|PUBLIC): every source of the target sees how the tests print
# Qt values and the program's rows. gtest takes a PrintTo only where it is declared, so a printer seen
# by some sources of a program and not by others would print one type two ways.
function(ardvels_test_printers target scope)
    target_compile_options(${target} ${scope}
        "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/RowPrinters.h>")
endfunction()

# ardvels_test(<name> [QT] SOURCES <files...> LIBS <targets...>)
# One test binary per folder; it links only what it tests. QT gives it a main with a QApplication.
function(ardvels_test name)
    cmake_parse_arguments(T "QT" "PLATFORM" "SOURCES;LIBS" ${ARGN})
    if(NOT T_PLATFORM)
        set(T_PLATFORM offscreen)
    endif()
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    ardvels_test_printers(${name} PRIVATE)
    if(T_QT)
        target_link_libraries(${name} PRIVATE ${T_LIBS} ardvels_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${T_PLATFORM};ARDVELS_APP_DIR=${ARDVELS_APP_DIR}")
endfunction()

# ardvels_bench(<name> SOURCES <files...> LIBS <targets...>): built into build/bench/<name>.
function(ardvels_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# ardvels_test_plugins(<test>): the test program loads the plug-in libraries at start, as the
# program does; they are built before it.
function(ardvels_test_plugins target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PluginTestEnvironment.cpp)
    target_compile_definitions(${target} PRIVATE ARDVELS_TEST_APP_DIR="${ARDVELS_APP_DIR}")
    target_link_libraries(${target} PRIVATE ardvels_plugin_host)
    add_dependencies(${target} Cryptel Panesplit Regionkit Uidmint)
endfunction()

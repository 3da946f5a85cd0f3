# Helpers shared by every module's CMakeLists.

# Warnings are on for our own targets only, and are fixed rather than silenced.
function(quorlen_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
        -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
    if(QUORLEN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Product code keeps every conversion between bytes and text explicit, so no implicit
# Latin-1 or ASCII decoding slips in. Tests may spell expected texts as plain literals.
function(quorlen_strict_qt target)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
        QT_NO_URL_CAST_FROM_STRING)
endfunction()

# A module library built from every source under its folder, so adding a file needs no
# CMake edit. `EXCLUDE <subfolder>...` leaves out subfolders that are built on their own.
function(quorlen_module target dir)
    cmake_parse_arguments(PARSE_ARGV 2 module "" "" "EXCLUDE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    foreach(excluded IN LISTS module_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
    endforeach()
    set(all_sources ${sources})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        # A module with no code yet still links, so its dependants build.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${dir}")
        set(${target}_VISIBILITY INTERFACE PARENT_SCOPE)
        return()
    endif()
    add_library(${target} STATIC ${all_sources})
    target_include_directories(${target} PUBLIC "${dir}")
    set(${target}_VISIBILITY PUBLIC PARENT_SCOPE)
    quorlen_warnings(${target})
    quorlen_strict_qt(${target})
endfunction()

# A program a person or a benchmark runs: it gets the allocator the app ships with, where one
# is built (see Sources/Platform/Allocator). Tests keep their sanitizers' own.
function(quorlen_program target)
    if(TARGET quorlen_allocator)
        target_link_libraries(${target} PRIVATE quorlen_allocator)
    endif()
endfunction()

# The helpers every test executable shares (Tests/Support): text builders, printers for Qt
# values, fixture readers, bounded event-loop waits and test doubles. Fixtures are found only
# through it.
function(quorlen_test_support target dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARGN} GTest::gtest)
    # Included as "Support/<name>.h".
    target_include_directories(${target} PUBLIC "${dir}/..")
    target_compile_definitions(${target} PRIVATE
        QUORLEN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/Tests/Fixtures")
    quorlen_warnings(${target})
endfunction()

# One GoogleTest executable per module, linked with the shared test support; every TEST is its
# own ctest case.
function(quorlen_test target dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARGN} quorlen_test_support GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE "${dir}")
    quorlen_warnings(${target})
    # A test that hangs fails after three minutes instead of stalling the run. The big-note memory
    # tests read files of several megabytes under the sanitizers and need more than a minute on a
    # busy two-core machine.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/Tests/lsan.supp" TIMEOUT 180)
endfunction()

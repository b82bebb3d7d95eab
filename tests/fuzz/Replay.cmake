# The kept findings of every fuzz target (regressions/NAME), replayed in the
# ordinary test run through the target's own body (ReplayMain.cpp calls it
# for each file) with the checks the fuzzer runs it with: AddressSanitizer and
# UndefinedBehaviorSanitizer on Kintra's sources and on the framework's, the
# fuzzer's time limit for one input and its memory limits. One test per
# target, FuzzReplay.NAME; it is reported as skipped, naming the folder, while
# the target has kept nothing.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

# g++ leaves float-to-integer overflow out of "undefined"; clang, with which
# the fuzzers run, checks it.
set(KINTRA_REPLAY_SANITIZERS -fsanitize=address,undefined,float-cast-overflow)
set(KINTRA_REPLAY_FLAGS ${KINTRA_REPLAY_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)

# The framework's modules the bodies use, built once more with the
# sanitizers: its parser and number readers are where a bad input first
# shows (an exponent of many digits overflows in its reading of a double).
add_library(kintra_juce_checked STATIC)
target_link_libraries(kintra_juce_checked
    PRIVATE
        juce::juce_core juce::juce_data_structures juce::juce_events juce::juce_graphics
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(kintra_juce_checked PUBLIC
    JUCE_STANDALONE_APPLICATION=1 JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0)
target_compile_options(kintra_juce_checked PRIVATE ${KINTRA_REPLAY_FLAGS})
kintra_share_juce_settings(kintra_juce_checked)

# Kintra's sources that any body reads through, built once with the same
# checks; each replay takes from them what its body needs.
set(KINTRA_REPLAY_SOURCES)
foreach(target IN LISTS KINTRA_FUZZ_TARGETS)
    list(APPEND KINTRA_REPLAY_SOURCES ${KINTRA_FUZZ_SOURCES_${target}})
endforeach()
list(REMOVE_DUPLICATES KINTRA_REPLAY_SOURCES)
list(FILTER KINTRA_REPLAY_SOURCES EXCLUDE REGEX "Fuzz\\.cpp$")

add_library(kintra_checked STATIC ${KINTRA_REPLAY_SOURCES})
target_include_directories(kintra_checked PUBLIC ${KINTRA_FUZZ_SRC} ${KINTRA_FUZZ_DIR})
target_link_libraries(kintra_checked PUBLIC kintra_juce_checked PkgConfig::KINTRA_IMAGE_LIBS PRIVATE kintra_warnings)
target_compile_options(kintra_checked PUBLIC ${KINTRA_REPLAY_FLAGS})
target_link_options(kintra_checked PUBLIC ${KINTRA_REPLAY_SANITIZERS})

# What the fuzzer stops at, as the sanitizers' options: the first error ends
# the run; one allocation above 1 GB or a process above 2 GB is a finding
# (-malloc_limit_mb=1024 -rss_limit_mb=2048 in scripts/fuzz); so is a leak.
set(KINTRA_REPLAY_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=0:max_allocation_size_mb=1024:hard_rss_limit_mb=2048"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

foreach(target IN LISTS KINTRA_FUZZ_TARGETS)
    set(body ${KINTRA_FUZZ_SOURCES_${target}})
    list(FILTER body INCLUDE REGEX "Fuzz\\.cpp$")
    add_executable(${target}_replay ${KINTRA_FUZZ_DIR}/ReplayMain.cpp ${body})
    target_link_libraries(${target}_replay PRIVATE kintra_checked kintra_warnings)
    add_test(NAME FuzzReplay.${target}
        COMMAND ${target}_replay ${KINTRA_FUZZ_DIR}/regressions/${target} 10)
    set_tests_properties(FuzzReplay.${target} PROPERTIES
        SKIP_RETURN_CODE 77
        TIMEOUT 600
        ENVIRONMENT "${KINTRA_REPLAY_ENVIRONMENT}")
endforeach()

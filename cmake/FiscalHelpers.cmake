# fiscal_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [WIDGETS] [LABELS l1 l2])
# One GoogleTest executable per call; WIDGETS runs it with the offscreen platform.
function(fiscal_add_test)
    cmake_parse_arguments(T "WIDGETS" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    target_link_libraries(${T_NAME} PRIVATE fiscal_test_main)
    set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}")
endfunction()

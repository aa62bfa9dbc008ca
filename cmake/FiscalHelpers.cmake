# fiscal_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [WIDGETS] [LABELS l1 l2])
# One GoogleTest executable per call; WIDGETS runs it with the offscreen platform. A case
# that calls GTEST_SKIP (a database server that is not there) shows as skipped in CTest's
# summary: the discovered tests carry gtest's "[  SKIPPED ]" as their skip expression.
function(fiscal_add_test)
    cmake_parse_arguments(T "WIDGETS" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_property(GLOBAL APPEND PROPERTY FISCAL_TEST_EXECUTABLES ${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    target_link_libraries(${T_NAME} PRIVATE fiscal_test_main)
    # The test main also forces the offscreen platform; the property covers discovery runs.
    set(props ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    if(T_LABELS)
        string(REPLACE ";" "\\;" labels "${T_LABELS}")
        list(APPEND props LABELS "${labels}")
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
        PROPERTIES ${props})
endfunction()

# fiscal_add_screen(FOLDER USES target...)
# One screen folder as the object library screen_FOLDER: every .cpp, .h and .qrc beneath
# it, using the libraries it names. Object files, not an archive, so that the package links
# every unit and every message catalogue registers itself when the package loads.
function(fiscal_add_screen folder)
    cmake_parse_arguments(S "" "" "USES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    add_library(screen_${folder} OBJECT ${sources})
    target_link_libraries(screen_${folder} PUBLIC ${S_USES})
endfunction()

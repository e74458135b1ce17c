# The layers of the source tree: includes go only downwards, and the
# portable folders test no system; and the check itself on small trees.
# The check finds an include where the compiler would: in the include
# directories of the program and the tests, of the DOS runtime, and the C
# headers that the DOS toolchain puts first.
set(tern_include_dirs
    $<TARGET_PROPERTY:tern,INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:tern_test_support,INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:dos_runtime_tests,INCLUDE_DIRECTORIES>
    ${PROJECT_SOURCE_DIR}/dos-runtime/include)
add_test(NAME layers
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/layout/check_layers.py
        "-I$<JOIN:${tern_include_dirs},;-I>" ${PROJECT_SOURCE_DIR}
    COMMAND_EXPAND_LISTS)
add_test(NAME layers-check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/layout/check_layers_test.py)

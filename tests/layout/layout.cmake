# The layers of the source tree: includes go only downwards, and the
# portable folders test no system; and the check itself on small trees.
add_test(NAME layers
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/layout/check_layers.py ${PROJECT_SOURCE_DIR})
add_test(NAME layers-check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/layout/check_layers_test.py)

# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of the serial library RS232.dll and its loader, for the Windows build of the whole
# tree and for standalone/, which builds the library and these alone.
include(GoogleTest)
set(here ${CMAKE_CURRENT_LIST_DIR})

# The serial library and its loader. Linked statically, so that a test runs from its folder
# with no runtime DLL beside it.
add_library(windows_test_options INTERFACE)
target_link_options(windows_test_options INTERFACE -static)

add_executable(rs232_parts_tests ${here}/port_numbering_test.cpp ${here}/line_settings_test.cpp
                                 ${here}/open_attempt_test.cpp)
target_link_libraries(rs232_parts_tests PRIVATE rs232_parts GTest::gtest_main windows_test_options)
target_include_directories(rs232_parts_tests PRIVATE ${here}/../support)
gtest_discover_tests(rs232_parts_tests DISCOVERY_MODE PRE_TEST
                     DISCOVERY_TIMEOUT 120)  # the first run under Wine makes its prefix

# The library itself, beside the test as RS232.dll, against ptys that com_rig.py maps to COM
# ports and feeds. The rig sets the COM ports of a Wine prefix of its own and restarts its
# server, so one such test runs at a time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_executable(rs232_wine_tests ${here}/rs232_wine_test.cpp ${here}/com_rig_client.cpp)
target_link_libraries(rs232_wine_tests PRIVATE rs232 GTest::gtest_main ws2_32 windows_test_options)
target_include_directories(rs232_wine_tests PRIVATE ${here}/../support)
add_test(NAME rs232_wine_tests
         COMMAND ${Python3_EXECUTABLE} ${here}/com_rig.py
                 $<TARGET_FILE:rs232_wine_tests>)
set_tests_properties(rs232_wine_tests PROPERTIES RESOURCE_LOCK wine_com_ports
                     ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine-com-ports)

# The loader from a folder of its own, bin/loader/, with the real RS232.dll in the folder above
# and a planted one in planted/ beside it.
add_library(planted_rs232 SHARED ${here}/planted_rs232.cpp)
set_target_properties(planted_rs232 PROPERTIES PREFIX "" OUTPUT_NAME RS232
                      RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:rs232>/planted)
target_link_libraries(planted_rs232 PRIVATE windows_test_options)
add_executable(library_loader_tests ${here}/library_loader_test.cpp)
target_link_libraries(library_loader_tests PRIVATE serial GTest::gtest_main windows_test_options)
set_target_properties(library_loader_tests PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:rs232>/loader)
add_dependencies(library_loader_tests rs232 planted_rs232)
# Its cases plant and remove DLLs in the same folders: one at a time.
gtest_discover_tests(library_loader_tests DISCOVERY_MODE PRE_TEST
                     DISCOVERY_TIMEOUT 120  # the first run under Wine makes its prefix
                     PROPERTIES RESOURCE_LOCK loader_folders)

# Not a test: the cost of reading, run by hand (see its first lines).
add_executable(rs232_read_cost ${here}/rs232_read_cost.cpp ${here}/com_rig_client.cpp)
target_link_libraries(rs232_read_cost PRIVATE rs232 ws2_32 windows_test_options)

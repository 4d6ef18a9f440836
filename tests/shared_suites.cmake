# SPDX-License-Identifier: GPL-3.0-or-later
# The suites that the Linux build and the Windows build under Wine both run, in one list for
# both: a suite added here runs on both platforms. The build stops on a *_test.cpp of this
# folder that is in none of its lists.
set(SHARED_READING_SUITES
  leading_number_test.cpp connection_start_test.cpp receive_poll_test.cpp stop_clear_exit_test.cpp
  received_lines_test.cpp)
set(SHARED_INPUTS_SUITES inputs_model_test.cpp inputs_time_test.cpp)
set(SHARED_EXPORT_SUITES csv_field_test.cpp export_file_test.cpp export_model_source_test.cpp)
set(SHARED_INPUTS_WINDOW_SUITES inputs_window_test.cpp lanes_picture_test.cpp window_place_test.cpp
  lane_axis_test.cpp)
set(SHARED_WINDOW_SUITES
  form1_test.cpp received_text_view_test.cpp screen_fit_test.cpp
  received_text_accessibility_test.cpp scroll_scale_test.cpp quiet_scroll_bar_test.cpp
  wrapped_line_test.cpp text_selection_test.cpp row_renderer_test.cpp)
# The lists of shared suites above, which tests/windows takes from this folder.
set(SHARED_SUITE_LISTS SHARED_READING_SUITES SHARED_INPUTS_SUITES SHARED_EXPORT_SUITES
                       SHARED_INPUTS_WINDOW_SUITES SHARED_WINDOW_SUITES)

# The suites that only the Linux build runs: they need a pseudo-terminal, fork, /proc, flock,
# Linux's address-space limits, Linux tools to read back what they write, or the Linux library.
set(LINUX_ONLY_SUITES
  value_log_test.cpp save_interrupted_test.cpp text_store_test.cpp
  value_log_without_locks_test.cpp line_settings_test.cpp port_discovery_test.cpp
  port_holder_test.cpp rs232_pty_test.cpp device_identity_test.cpp line_access_test.cpp
  serial_loader_test.cpp store_full_window_test.cpp program_start_test.cpp picaxe_sim_test.cpp
  fault_test.cpp line_robustness_test.cpp line_refusal_test.cpp inputs_store_full_test.cpp
  csv_export_test.cpp export_write_failure_test.cpp vcd_export_test.cpp
  text_view_against_qt_test.cpp)

set(listed)
foreach(list_name IN LISTS SHARED_SUITE_LISTS ITEMS LINUX_ONLY_SUITES)
  list(APPEND listed ${${list_name}})
endforeach()
file(GLOB suites RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(suite IN LISTS suites)
  if(NOT suite IN_LIST listed)
    message(FATAL_ERROR "tests/${suite} is in no list of tests/shared_suites.cmake: add it to "
                        "the shared suites, or to the Linux-only ones")
  endif()
endforeach()

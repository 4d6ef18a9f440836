# SPDX-License-Identifier: GPL-3.0-or-later
# The exports of the inputs (CSV, VCD), part of the inputs target.
target_sources(inputs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/export_file.cpp ${CMAKE_CURRENT_LIST_DIR}/export_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export_failure.cpp ${CMAKE_CURRENT_LIST_DIR}/export_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv_export.cpp ${CMAKE_CURRENT_LIST_DIR}/vcd_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vcd_export.cpp ${CMAKE_CURRENT_LIST_DIR}/export_model_source.cpp)
if(WIN32)
  target_sources(inputs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/export_file_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_local_time_windows.cpp)
  target_link_libraries(inputs PRIVATE wide_text)
  # mingw's errno has none for a full quota; the reading target's failures give it as 200.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/export_failure.cpp PROPERTIES
                              COMPILE_DEFINITIONS EDQUOT=200)
else()
  target_sources(inputs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/export_file_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_local_time_posix.cpp)
endif()

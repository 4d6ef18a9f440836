# SPDX-License-Identifier: GPL-3.0-or-later
# The first step of every install, run by it: builds what ships, only that, then sees that every
# folder the install goes into is, or can be made, a folder it may write into. So an install
# that can't finish stops before it has copied anything. For an install into a prefix it also
# notes the folders the install makes, and the program's own, for the undo to remove.
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs)  # cmake --build takes it from there
else()
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(jobs --parallel ${cores})
endif()
message(STATUS "Building what is installed: ${CD4021_SHIPPED_TARGETS}")
execute_process(COMMAND ${CMAKE_COMMAND} --build "${CD4021_BUILD_DIR}" ${jobs}
                        --target ${CD4021_SHIPPED_TARGETS}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The build failed, so nothing was installed.")
endif()

# A relative prefix is taken from where the install was started, as the shell would, for every
# step after this one: the menu entry names the program by its full path.
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  execute_process(COMMAND pwd OUTPUT_VARIABLE here OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE BASE_DIR "${here}")
endif()
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(CD4021_MADE_FOLDERS)
foreach(folder IN LISTS CD4021_FOLDERS)
  set(path "${root}/${folder}")
  while(NOT EXISTS "${path}")
    list(APPEND CD4021_MADE_FOLDERS "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
  execute_process(COMMAND test -d "${path}" -a -w "${path}" RESULT_VARIABLE writable)
  if(NOT writable EQUAL 0)
    message(FATAL_ERROR "${path} is not a folder that can be written into, so nothing was "
                        "installed.")
  endif()
endforeach()

foreach(folder IN LISTS CD4021_OWN_FOLDERS)
  list(APPEND CD4021_MADE_FOLDERS "${root}/${folder}")
endforeach()
# A second install into the same prefix finds the first one's folders there: they are still
# the install's to remove.
set(earlier "${root}/${CD4021_SHARE}/made-folders")
if(EXISTS "${earlier}")
  file(STRINGS "${earlier}" made_earlier)
  list(APPEND CD4021_MADE_FOLDERS ${made_earlier})
endif()
list(REMOVE_DUPLICATES CD4021_MADE_FOLDERS)

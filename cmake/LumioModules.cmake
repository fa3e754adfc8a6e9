# Shared build rules. Every source folder is one static library made of the .cpp files it holds,
# so adding a file to a folder needs no edit here.

set(LUMIO_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)

# lumio_module(<target> [PLATFORM_FOLDERS] [DEPENDS <targets>...] [PLATFORM_LIBS <libs>...]):
# a library of the current folder's *.cpp files. With PLATFORM_FOLDERS the files of its win32/
# subfolder are added on Windows and those of posix/ everywhere else.
function(lumio_module target)
  cmake_parse_arguments(M "PLATFORM_FOLDERS" "" "DEPENDS;PLATFORM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT M_PLATFORM_FOLDERS)
    set(platform_sources "")
  elseif(WIN32)
    file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
  else()
    file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/posix/*.cpp)
  endif()
  list(APPEND sources ${platform_sources})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${LUMIO_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPENDS} ${M_PLATFORM_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPENDS})
  endif()
endfunction()

# Adds every direct subfolder of <dir> that has a CMakeLists.txt, so each area owns its own file.
function(lumio_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

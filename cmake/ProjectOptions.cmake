# Shared build settings for every target of the project.

set(VNT_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined or thread")
if(VNT_SANITIZE)
  add_compile_options(-fsanitize=${VNT_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VNT_SANITIZE})
endif()

# Warnings as errors for our own code only (not for generated or system headers).
function(vnt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Werror
                         # GCC 12 reports false overlaps inside std::string at -O3.
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

# vnt_library(name [DEPS ...]): a static library from the *.cpp files of the
# calling folder; headers are included as "folder/header.h" from the project root.
function(vnt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vnt_warnings(${name})
endfunction()

# vnt_tests(name [DEPS ...]): one GoogleTest program from tests/*.cpp of the calling folder.
function(vnt_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE VNT_TEST_DATA_DIR="${VNT_BUILD_DATA_DIR}")
  vnt_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

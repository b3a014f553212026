# Shared build settings and helpers for every target of the project.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)

add_library(shavings_options INTERFACE)
target_compile_options(shavings_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(shavings_options INTERFACE
  GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  $<$<CONFIG:Debug>:SHAVINGS_DEBUG_BUILD>)
if(SHAVINGS_WERROR)
  target_compile_options(shavings_options INTERFACE -Werror)
endif()
if(SHAVINGS_SANITIZE)
  target_compile_options(shavings_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(shavings_options INTERFACE -fsanitize=address,undefined)
endif()

# shavings_library(NAME DIR <dir> [DEPS ...])
# A static library made of every .cpp below DIR; headers are included as "engine/core/World.h".
function(shavings_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC shavings_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE shavings_options ${ARG_DEPS})
  endif()
endfunction()

# shavings_test(NAME DIR <dir> [DEPS ...])
# One GoogleTest binary made of every .cpp below DIR; each test runs in its own process.
function(shavings_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE shavings_test_support ${ARG_DEPS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "SHAVINGS_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Shared settings for every target of the project.

function(vantor_apply_sanitizer kind)
  if(kind STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  elseif(kind STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(NOT kind STREQUAL "")
    message(FATAL_ERROR "VANTOR_SANITIZE must be address, thread or empty, not '${kind}'")
  endif()
endfunction()

# Warnings as errors on our own code; third-party headers come in as system headers.
function(vantor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # Only in optimised builds GCC 12 wrongly reports -Wrestrict on std::string concatenation
    # (GCC bug 105329) and -Wmaybe-uninitialized on moves of a std::variant that holds an
    # exception_ptr (GCC bug 80635), and -Wstringop-overflow on a std::vector of one-byte enums
    # built from an initializer list; Debug builds and other compilers keep
    # these warnings.
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow>)
  endif()
endfunction()

# vantor_library(<name> <sources...>): a static library of our own code rooted at the repository.
function(vantor_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  vantor_warnings(${name})
  if(VANTOR_CHECK_HEADERS)
    vantor_check_headers(${name})
  endif()
endfunction()

# vantor_check_headers(<library>): compiles every header of the library's folder on its own
# (one generated source per header, in the object library <library>_headers), so that each
# header includes what it uses. Headers of subfolders with their own CMakeLists.txt belong
# to the library there.
function(vantor_check_headers library)
  get_directory_property(first_library_of_folder VANTOR_HEADERS_CHECKED_BY)
  if(NOT first_library_of_folder)
    set_directory_properties(PROPERTIES VANTOR_HEADERS_CHECKED_BY ${library})
  endif()
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(sources "")
  foreach(header IN LISTS headers)
    get_filename_component(dir ${PROJECT_SOURCE_DIR}/${header} DIRECTORY)
    set(owned TRUE)
    while(NOT dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      if(EXISTS ${dir}/CMakeLists.txt)
        set(owned FALSE)
        break()
      endif()
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    # A folder may hold more than one library (a model and its view): a header with a
    # source beside it is checked with the library that compiles that source, one without
    # with the folder's first library.
    string(REGEX REPLACE "\\.h$" ".cpp" sibling ${PROJECT_SOURCE_DIR}/${header})
    if(owned AND EXISTS ${sibling})
      get_target_property(library_sources ${library} SOURCES)
      set(compiled FALSE)
      foreach(library_source IN LISTS library_sources)
        get_filename_component(library_source_path ${library_source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(library_source_path STREQUAL sibling)
          set(compiled TRUE)
        endif()
      endforeach()
      set(owned ${compiled})
    elseif(owned AND first_library_of_folder)
      set(owned FALSE)
    endif()
    if(owned)
      set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${header}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
      list(APPEND sources ${source})
    endif()
  endforeach()
  if(sources)
    add_library(${library}_headers OBJECT ${sources})
    # The private dependencies too: a header may use what only its own library links.
    target_link_libraries(${library}_headers PRIVATE ${library} $<TARGET_PROPERTY:${library},LINK_LIBRARIES>)
    vantor_warnings(${library}_headers)
  endif()
endfunction()

# vantor_test(<name> SOURCES <files...> LIBS <targets...> [ENVIRONMENT <vars...>] [ONE_PROCESS_PER_CASE]):
# a GoogleTest binary registered with CTest. Its main() pins TZ=Europe/Berlin, LANG/LC_ALL=en_US.UTF-8
# and QT_QPA_PLATFORM=offscreen and points VANTOR_TEST_DATA at tests/data; a test that needs another
# zone or locale sets it itself.
# A fast suite is one CTest test that runs every case in one process: starting a process per case
# costs more than most cases. ONE_PROCESS_PER_CASE registers each case on its own, for suites
# whose cases must not share a process (files, threads and timers of their own) or are slow
# enough that running them side by side pays.
function(vantor_test name)
  cmake_parse_arguments(T "ONE_PROCESS_PER_CASE" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/PinnedEnvironmentMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE VANTOR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  vantor_warnings(${name})
  if(T_ONE_PROCESS_PER_CASE)
    if(T_ENVIRONMENT)
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
    else()
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
  else()
    add_test(NAME ${name} COMMAND ${name})
    if(T_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
  endif()
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order, so that
# a new module only needs its own folder. A subfolder without one (a feature of the shell
# that is only its model/ and view/) has its own subfolders with one added the same way.
# Folders named in ONLY restrict the set.
function(vantor_add_subfolders)
  cmake_parse_arguments(S "" "" "ONLY" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(S_ONLY AND NOT child IN_LIST S_ONLY)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    elseif(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child})
      file(GLOB grandchildren LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
           ${CMAKE_CURRENT_SOURCE_DIR}/${child}/*)
      list(SORT grandchildren)
      foreach(grandchild IN LISTS grandchildren)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${grandchild}/CMakeLists.txt)
          add_subdirectory(${grandchild})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

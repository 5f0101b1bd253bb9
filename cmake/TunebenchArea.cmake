# One function builds every area library, so no area repeats warnings, include paths or the
# precompiled wx headers.
set(TUNEBENCH_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A unity source includes the test files like headers, and GCC then takes every fixture in
  # an anonymous namespace for a type of a header; nothing is shared between the files.
  list(APPEND TUNEBENCH_WARNINGS -Wno-subobject-linkage)
endif()

function(tunebench_warnings target)
  target_compile_options(${target} PRIVATE ${TUNEBENCH_WARNINGS})
endfunction()

# Two small object libraries carry the precompiled headers that the others reuse: wxBase
# only for areas without windows (a GUI header there would pull GUI code into their objects),
# and all of wx for the rest.
if(TUNEBENCH_USE_PCH)
  foreach(kind IN ITEMS base gui)
    add_library(tb_pch_${kind} OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp")
    target_link_libraries(tb_pch_${kind} PUBLIC tb_wx_${kind})
    target_precompile_headers(tb_pch_${kind} PUBLIC "${CMAKE_CURRENT_LIST_DIR}/tunebench_pch_${kind}.h")
    tunebench_warnings(tb_pch_${kind})
    # Code for a shared library is position-independent, and so must be the header image it reuses.
    if(TUNEBENCH_SHARED_AREAS)
      set_target_properties(tb_pch_${kind} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endforeach()
endif()

# tunebench_pch(target base|gui): gives a target the precompiled headers of its kind.
function(tunebench_pch target kind)
  if(TUNEBENCH_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM tb_pch_${kind})
  endif()
endfunction()

# tunebench_area(name SOURCES ... USES area... LIBS extra... [GUI])
#   Builds src/<name> as the library tb_<name>, static unless TUNEBENCH_SHARED_AREAS.
#   USES names lower areas; LIBS adds packages.
#   Non-GUI areas link wxBase only.
function(tunebench_area name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;USES;LIBS" ${ARGN})
  set(target tb_${name})
  add_library(${target} ${TUNEBENCH_LIBRARY_KIND} ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TUNEBENCH_AREAS ${name})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  foreach(u IN LISTS A_USES)
    target_link_libraries(${target} PUBLIC tb_${u})
  endforeach()
  if(A_GUI)
    set(kind gui)
  else()
    set(kind base)
  endif()
  target_link_libraries(${target} PUBLIC tb_wx_${kind} ${A_LIBS} Threads::Threads)
  if(TUNEBENCH_SHARED_AREAS AND NOT A_GUI)
    # wxBase declares the command events, but the GUI library holds their code. A static area
    # leaves out the objects that send them when a program needs none; a shared one keeps all.
    target_link_libraries(${target} PRIVATE ${wxWidgets_LIBRARIES})
  endif()
  tunebench_pch(${target} ${kind})
  tunebench_warnings(${target})
  if(TUNEBENCH_SHARED_AREAS)
    # A call or vtable entry of an area's own function is bound when the area is linked: left
    # to the loader, tens of thousands of them were looked up by name at every start.
    target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
  endif()
endfunction()

# tunebench_link_areas_whole(program area...): links the objects of the areas, and of every
# area below them, into the program itself, with the packages they link. The tests keep the
# shared libraries; a program users start spends no time at its start looking up the symbols
# of forty libraries. Every object goes in, as from the shared libraries, so classes that only
# the class registry names are there too.
function(tunebench_link_areas_whole program)
  set(pending ${ARGN})
  set(areas "")
  while(pending)
    list(POP_FRONT pending a)
    if(a IN_LIST areas)
      continue()
    endif()
    list(APPEND areas ${a})
    get_target_property(libs tb_${a} LINK_LIBRARIES)
    foreach(l IN LISTS libs)
      if(TARGET ${l} AND l MATCHES "^tb_" AND NOT l MATCHES "^tb_wx_")
        string(REGEX REPLACE "^tb_" "" u "${l}")
        list(APPEND pending ${u})
      endif()
    endforeach()
  endwhile()
  set(packages "")
  foreach(a IN LISTS areas)
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:tb_${a}>)
    get_target_property(libs tb_${a} LINK_LIBRARIES)
    foreach(l IN LISTS libs)
      if(NOT (TARGET ${l} AND l MATCHES "^tb_" AND NOT l MATCHES "^tb_wx_"))
        list(APPEND packages ${l})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  target_include_directories(${program} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${program} PRIVATE ${packages})
endfunction()

# tunebench_use_areas(target area...): links the area libraries into a program.
function(tunebench_use_areas target)
  foreach(u IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE tb_${u})
  endforeach()
endfunction()

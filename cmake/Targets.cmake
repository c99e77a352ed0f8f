# Targets take every source below their folder, so adding a file edits no list.

function(quorvik_find_sources result folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# Third-party headers are compiled once per target: cmake/pch/<name>.h.
function(quorvik_precompile target name)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${name}.h)
endfunction()

# quorvik_add_layer(<name> PCH <header> [PUBLIC <library>...] [PRIVATE <library>...])
# Makes the library quorvik_<name> from the current folder.
function(quorvik_add_layer name)
    cmake_parse_arguments(ARG "" PCH "PUBLIC;PRIVATE" ${ARGN})
    quorvik_find_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(quorvik_${name} STATIC ${sources})
    set_target_properties(quorvik_${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(quorvik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(quorvik_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    quorvik_precompile(quorvik_${name} ${ARG_PCH})
endfunction()

# Adds each sub-folder of `folder` that has a CMakeLists.txt.
function(quorvik_add_subdirectories folder)
    file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH subfolder)
        add_subdirectory(${subfolder})
    endforeach()
endfunction()

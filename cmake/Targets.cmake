# Targets take every source below their folder, so adding a file edits no list.

function(quorvik_find_sources result folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# Third-party headers are compiled once per target: cmake/pch/<name>.h.
function(quorvik_precompile target name)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${name}.h)
endfunction()

# The sources of one folder include much the same headers, and compiling them as one unit is several times faster.
# So names that are private to a source must still be unique within its folder.
function(quorvik_unite_folders target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${QUORVIK_UNITY_BUILD} UNITY_BUILD_MODE GROUP)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    foreach(source IN LISTS sources)
        cmake_path(GET source PARENT_PATH folder)
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER ${folder} group)
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
    endforeach()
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
    quorvik_unite_folders(quorvik_${name})
endfunction()

# Adds each sub-folder of `folder` that has a CMakeLists.txt.
function(quorvik_add_subdirectories folder)
    file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH subfolder)
        add_subdirectory(${subfolder})
    endforeach()
endfunction()

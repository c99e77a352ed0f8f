# Profile-guided optimisation of the simulator's code: what a run executes (the layers below the service and
# quorvik-sim) is compiled once with counters, that build runs a few of the benchmark workloads (training), and
# the real build is compiled with what they counted, which lays out branches, inlines and places the code by how
# often it runs. It changes no arithmetic (contraction stays off and nothing reassociates), so results stay the
# same to the bit. Code that the training never reaches is optimised as without a profile.
#
# The instrumented build lies in <build>/training and the counts in <build>/profile; both are made again whenever
# their sources change. The counted code is compiled without ccache: the counts are an input that it does not see.

option(QUORVIK_PROFILE_GUIDED "Compile the simulator's code with a profile of the benchmark workloads" OFF)
set(QUORVIK_PROFILE_TRAINING "" CACHE PATH
    "Internal: compile the simulator's code with counters that write their profile into this folder")

# The targets whose code a run executes.
set(quorvik_profiled_targets quorvik_base quorvik_models quorvik_engine quorvik-sim)

function(quorvik_profile_guided)
    if(QUORVIK_PROFILE_TRAINING)
        foreach(target IN LISTS quorvik_profiled_targets)
            target_compile_options(${target} PRIVATE -fprofile-generate=${QUORVIK_PROFILE_TRAINING}
                -fprofile-update=single -fprofile-prefix-path=${PROJECT_BINARY_DIR})
        endforeach()
        target_link_options(quorvik-sim PRIVATE -fprofile-generate=${QUORVIK_PROFILE_TRAINING})
        return()
    endif()
    if(NOT QUORVIK_PROFILE_GUIDED)
        return()
    endif()
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
        message(STATUS "Not profile-guided: only the Release build is, this one is ${CMAKE_BUILD_TYPE}")
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    include(ExternalProject)

    set(training ${PROJECT_BINARY_DIR}/training)
    set(profile ${PROJECT_BINARY_DIR}/profile)
    ExternalProject_Add(quorvik_training_build
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${training}
        CMAKE_ARGS
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DQUORVIK_BUILD_APP=OFF
            -DQUORVIK_UNITY_BUILD=${QUORVIK_UNITY_BUILD}
            -DQUORVIK_PROFILE_TRAINING=${profile}/counts
        BUILD_COMMAND ${CMAKE_COMMAND} -DTRAINING=${training} -P ${PROJECT_SOURCE_DIR}/cmake/ProfileTrainingBuild.cmake
        BUILD_BYPRODUCTS ${training}/bin/quorvik-sim
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)

    # The header holds a digest of the counts: every counted source includes it, so that it is compiled again
    # when, and only when, the counts have changed.
    set(digest ${profile}/profile_digest.h)
    add_custom_command(
        OUTPUT ${profile}/trained
        BYPRODUCTS ${digest}
        COMMAND ${CMAKE_COMMAND} -DSIM=${training}/bin/quorvik-sim -DPYTHON=${Python3_EXECUTABLE}
            -DSOURCE=${PROJECT_SOURCE_DIR} -DPROFILE=${profile} -DDIGEST=${digest}
            -P ${PROJECT_SOURCE_DIR}/cmake/ProfileTraining.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${profile}/trained
        DEPENDS ${training}/bin/quorvik-sim ${PROJECT_SOURCE_DIR}/cmake/ProfileTraining.cmake
            ${PROJECT_SOURCE_DIR}/bench/run/make_line.py ${PROJECT_SOURCE_DIR}/bench/run/make_plant.py
        COMMENT "Running the training workloads of the profile"
        VERBATIM)
    add_custom_target(quorvik_training DEPENDS ${profile}/trained)
    add_dependencies(quorvik_training quorvik_training_build)

    foreach(target IN LISTS quorvik_profiled_targets)
        add_dependencies(${target} quorvik_training)
        target_compile_options(${target} PRIVATE -include ${digest} -fprofile-use=${profile}/counts
            -fprofile-prefix-path=${PROJECT_BINARY_DIR} -fprofile-partial-training -Wno-missing-profile
            -Wno-error=coverage-mismatch)
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "")
    endforeach()
endfunction()

# cmake -DTRAINING=... -P ProfileTrainingBuild.cmake
# Builds the instrumented quorvik-sim of the training. The limit on jobs of the build that runs this step is not
# passed on, and an inner ninja left alone starts as many jobs as the machine has cores: so the inner build is given
# the limit of the nearest ninja or make above it (its -j N), or none where that one has none.

# limit_of PID RESULT sets RESULT to the -j of the process's command line, or to "" when it has none.
function(limit_of pid result)
    file(STRINGS /proc/${pid}/cmdline arguments)
    set(limit "")
    set(next OFF)
    foreach(argument IN LISTS arguments)
        if(next AND argument MATCHES "^[0-9]+$")
            set(limit ${argument})
        elseif(argument MATCHES "^(-j|--jobs=)([0-9]+)$")
            set(limit ${CMAKE_MATCH_2})
        endif()
        set(next OFF)
        if(argument STREQUAL "-j" OR argument STREQUAL "--jobs")
            set(next ON)
        endif()
    endforeach()
    set(${result} "${limit}" PARENT_SCOPE)
endfunction()

set(limit "")
set(pid self)
while(EXISTS /proc/${pid}/status)
    file(STRINGS /proc/${pid}/status parent REGEX "^PPid:")
    string(REGEX REPLACE "^PPid:[ \t]*" "" pid "${parent}")
    if(NOT pid MATCHES "^[0-9]+$" OR pid LESS_EQUAL 1)
        break()
    endif()
    file(STRINGS /proc/${pid}/comm name)
    if(name MATCHES "^(ninja|make|gmake)$")
        limit_of(${pid} limit)
        break()
    endif()
endwhile()

if(limit)
    message(STATUS "Building the training program with at most ${limit} jobs")
    set(parallel --parallel ${limit})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TRAINING} --target quorvik-sim ${parallel}
    COMMAND_ERROR_IS_FATAL ANY)

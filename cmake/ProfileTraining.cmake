# cmake -DSIM=... -DPYTHON=... -DSOURCE=... -DPROFILE=... -DDIGEST=... -P ProfileTraining.cmake
# Runs the training workloads with the instrumented quorvik-sim: serial lines of one order, of lot size one and
# with an unlimited queue, a long line, and the plant with workers, vehicles, shifts and failures on the path
# graph, a day of it with the run page's default logs. Counts of an earlier build are removed first, since the
# counters add to what they find. Then writes the digest of the counts into DIGEST where it differs. The counts
# are not quite the same from one training to the next, so a program built again the same, as after a file was
# only touched, is not trained again, unless the workloads have changed.

set(counts ${PROFILE}/counts)
set(work ${PROFILE}/work)
# What the counts are made of: the program and the workloads that it runs.
set(inputs "")
foreach(file IN ITEMS ${SIM} ${CMAKE_CURRENT_LIST_FILE} ${SOURCE}/bench/run/make_line.py
        ${SOURCE}/bench/run/make_plant.py)
    file(SHA256 ${file} sum)
    string(APPEND inputs "${sum}\n")
endforeach()
if(EXISTS ${DIGEST} AND EXISTS ${counts} AND EXISTS ${PROFILE}/inputs)
    file(READ ${PROFILE}/inputs trained)
    if(trained STREQUAL inputs)
        return()
    endif()
endif()
file(REMOVE ${PROFILE}/inputs)
file(REMOVE_RECURSE ${counts} ${work})
file(MAKE_DIRECTORY ${work})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE error)
    if(failed)
        message(FATAL_ERROR "Training failed: ${ARGN}\n${error}")
    endif()
endfunction()

# workload NAME SCRIPT ARGUMENT... -- SIM-OPTION...
function(workload name script)
    set(arguments ${ARGN})
    list(FIND arguments -- split)
    list(SUBLIST arguments 0 ${split} options)
    list(SUBLIST arguments ${split} -1 sim_options)
    list(POP_FRONT sim_options)
    run(${PYTHON} ${SOURCE}/bench/run/${script} ${work}/${name}.project ${options})
    run(${SIM} ${work}/${name}.project --out ${work}/${name}.json --seed 1 ${sim_options})
    file(REMOVE ${work}/${name}.json)
endfunction()

workload(line make_line.py 10 20000 -- --mode 0)
workload(lots make_line.py 10 2000 --lot-size 1 -- --mode 0)
workload(queue make_line.py 10 5000 --unlimited-before-bottleneck -- --mode 0)
workload(long make_line.py 100 2000 -- --mode 0)
workload(plant make_plant.py 2 --path-graph -- --mode 0)
workload(day make_plant.py 1 --path-graph --)
file(REMOVE_RECURSE ${work})

file(GLOB files RELATIVE ${counts} ${counts}/*.gcda)
if(NOT files)
    message(FATAL_ERROR "Training wrote no counts into ${counts}")
endif()
list(SORT files)
set(all "")
foreach(file IN LISTS files)
    file(SHA256 ${counts}/${file} sum)
    string(APPEND all "${file} ${sum}\n")
endforeach()
string(SHA256 sum "${all}")
set(text "// The profile of the training workloads: ${sum}\n")
if(EXISTS ${DIGEST})
    file(READ ${DIGEST} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${DIGEST} "${text}")
endif()
file(WRITE ${PROFILE}/inputs "${inputs}")

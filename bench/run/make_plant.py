#!/usr/bin/python3
"""Writes a plant with workers, vehicles, shifts and failures as a project folder.

Usage: make_plant.py FOLDER DAYS [--lines N] [--stations-per-line N] [--path-graph]

Five lines of ten single-machine stations each (50 stations), one product per line. Every
station has an exponential cycle time of mean 60 s, an input buffer of 5 and an output
buffer of 1, and breaks down now and then (a mean of 2 h between failures, 5 min to
mend). Each line has a crew of four workers who operate its stations and walk between
them, and a tow tractor that drives every part from the line's fifth station to its
sixth across the hall: 20 workers and 5 vehicles. The plant works two shifts, 6:00 to
14:00 and 14:00 to 22:00, and stands still at night. Each line has one order for more
parts than it can make in the period, which is DAYS days long.

With --path-graph every station has a port, joined to a node in front of it; the nodes
of a line form a corridor, and the corridors meet in an aisle. Without, the workers and
the tractors go straight from station to station.
"""
import argparse
import json
import os

MEAN_CYCLE_SECONDS = 60
MTBF_SECONDS = 7200
MTTR_SECONDS = 300
WORKERS_PER_LINE = 4
TICKS_PER_HOUR = 36_000_000_000
SECONDS_PER_DAY = 86_400
STATION_PITCH = 8
LINE_PITCH = 20
# The tractor's stretch: from the fifth station of a line to the sixth, which stands across the hall.
HANDOVER = 5
YARD = 30


def project(days, lines, per_line, path_graph):
    layout = "Plant"
    products = []
    stations = []
    nodes = []
    processes = []
    activities = []
    transports = []
    members = []
    flows = []

    def node_ref(index):
        return f"{layout}::{index}"

    for line in range(lines):
        product = f"Product {line + 1}"
        products.append({"name": product})
        flow = f"Line {line + 1}"
        y = LINE_PITCH * line
        flow_processes = []
        corridor = []
        for step in range(per_line):
            station_index = len(stations)
            x = STATION_PITCH * step + (YARD if step >= HANDOVER else 0)
            station = {"name": f"L{line + 1}M{step + 1}", "x": x, "y": y, "h": 4, "v": 3,
                       "mtbf": str(MTBF_SECONDS), "mttr": str(MTTR_SECONDS)}
            if step < per_line - 1:
                station["outputBufferSize"] = 1
            if step > 0:
                station["inputBufferSize"] = 5
            stations.append(station)

            # A corridor node in front of each station, joined to the station's port and to the node before it.
            node_index = len(nodes)
            station["ports"] = [{"name": "P", "x": 2, "y": 4,
                                 "arcs": [{"name": f"p{line + 1}.{step + 1}", "dest": node_ref(node_index),
                                           "twoway": True}]}]
            nodes.append({"name": f"N{line + 1}.{step + 1}", "x": x + 2, "y": y + 8, "arcs": []})
            if corridor:
                nodes[corridor[-1]]["arcs"].append(
                    {"name": f"n{line + 1}.{step}-n{line + 1}.{step + 1}", "dest": node_ref(node_index),
                     "twoway": True})
            corridor.append(node_index)

            process = {"name": f"Step {step + 1}"}
            if step == 0:
                process["inputs"] = [{"materials": [{"id": f"raw{line + 1}", "name": f"Raw part {line + 1}",
                                                     "quantity": 1}]}]
            if step < per_line - 1:
                process["outputs"] = [{"dest": f"{flow}:{step + 1}",
                                       "materials": [{"id": f"l{line + 1}p{step + 1}",
                                                      "name": f"Line {line + 1} part after step {step + 1}",
                                                      "production": 1, "quantity": 1}]}]
            else:
                process["outputs"] = [{"materials": [{"production": 1}]}]
            flow_processes.append(process)
            activities.append({"station": f"{layout}:{station_index}", "process": f"{flow}:{step}",
                               "worktime": MEAN_CYCLE_SECONDS, "behavior": "D:EX",
                               "assignments": str(2 * line)})
        flows.append({"name": flow, "productIndexes": [line], "processes": flow_processes})
        first = len(stations) - per_line
        transports.append({"enabled": True, "product": product,
                           "station": f"{layout}:{first + HANDOVER - 1}", "process": f"{flow}:{HANDOVER - 1}",
                           "nextStation": f"{layout}:{first + HANDOVER}", "nextProcess": f"{flow}:{HANDOVER}",
                           "assignments": str(2 * line + 1)})
        members.append({"name": f"Crew {line + 1}", "agent": 0, "workingHourGroup": 0, "count": WORKERS_PER_LINE})
        members.append({"name": f"Tractor {line + 1}", "agent": 1, "workingHourGroup": 0, "count": 1})

    # The lines' corridors meet in an aisle at their left ends.
    for line in range(1, lines):
        upper = per_line * (line - 1)
        nodes[upper]["arcs"].append({"name": f"aisle{line}", "dest": node_ref(per_line * line), "twoway": True})

    if not path_graph:
        nodes = []
        for station in stations:
            del station["ports"]

    period = days * SECONDS_PER_DAY
    goal = period // MEAN_CYCLE_SECONDS
    return {
        "name": f"Plant of {lines * per_line}",
        "masters": {
            "products": products,
            "workingHourGroups": [{"name": "Two shifts", "worktime": 0}],
            "worktimes": [{"name": "Two shifts", "times": [{"begin": 6 * TICKS_PER_HOUR, "end": 22 * TICKS_PER_HOUR}]}],
        },
        "assets": {"agents": [{"name": "Worker", "model": "Worker_Standard"},
                              {"name": "Tractor", "model": "TowTractor"}],
                   "members": members},
        "layouts": [{"name": layout, "stations": stations, "nodes": nodes}],
        "productionProcesses": flows,
        "stationActivities": activities,
        "transportActivities": transports,
        "renderingCondition": {"renderingParameters": {"period": period},
                               "productionSchedules": [{
            "goals": [{"product": product["name"], "production": goal} for product in products],
            "orders": [{"product": product["name"], "lotsize": goal} for product in products]}]},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("days", type=int)
    parser.add_argument("--lines", type=int, default=5)
    parser.add_argument("--stations-per-line", type=int, default=10)
    parser.add_argument("--path-graph", action="store_true")
    arguments = parser.parse_args()
    if arguments.days < 1 or arguments.lines < 1 or arguments.stations_per_line <= HANDOVER:
        parser.error(f"DAYS and the lines must be at least 1, and a line needs more than {HANDOVER} stations")
    os.makedirs(arguments.folder, exist_ok=True)
    with open(os.path.join(arguments.folder, "project.json"), "w", encoding="utf-8") as file:
        json.dump(project(arguments.days, arguments.lines, arguments.stations_per_line,
                          arguments.path_graph), file, indent=1)
        file.write("\n")


if __name__ == "__main__":
    main()

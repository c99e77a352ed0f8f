#!/usr/bin/python3
"""Writes a serial line as a project folder.

Usage: make_line.py FOLDER STATIONS PARTS [--lot-size N] [--unlimited-before-bottleneck]

STATIONS single-machine stations in series, each with an exponential cycle time of mean
60 s. Between neighbours a part waits in the sender's output buffer (1 place) and in the
receiver's input buffer (5 places, the part on the machine counted). One order is given
for all PARTS parts, or orders of N parts each with --lot-size. With
--unlimited-before-bottleneck the last station takes 120 s on average and the buffers in
front of it have no limit, so parts pile up there.
"""
import argparse
import json
import os

MEAN_CYCLE_SECONDS = 60
BOTTLENECK_CYCLE_SECONDS = 120
SECONDS_PER_PART_AT_MOST = 200


def project(stations, parts, lot_size, unlimited_before_bottleneck):
    product = "Part"
    flow = "Line"
    layout = "Hall"
    last = stations - 1
    plant_stations = []
    processes = []
    activities = []
    for index in range(stations):
        station = {"name": f"M{index + 1}", "x": 8 * index, "y": 0, "h": 4, "v": 3}
        unlimited = unlimited_before_bottleneck and index >= last - 1
        if index < last and not (unlimited and index == last - 1):
            station["outputBufferSize"] = 1
        if index > 0 and not (unlimited and index == last):
            station["inputBufferSize"] = 5
        plant_stations.append(station)

        process = {"name": f"Step {index + 1}"}
        if index == 0:
            process["inputs"] = [{"materials": [{"id": "raw", "name": "Raw part", "quantity": 1}]}]
        if index < last:
            process["outputs"] = [{"dest": f"{flow}:{index + 1}",
                                   "materials": [{"id": f"p{index + 1}", "name": f"Part after step {index + 1}",
                                                  "production": 1, "quantity": 1}]}]
        else:
            process["outputs"] = [{"materials": [{"production": 1}]}]
        processes.append(process)

        mean = BOTTLENECK_CYCLE_SECONDS if unlimited_before_bottleneck and index == last else MEAN_CYCLE_SECONDS
        activities.append({"station": f"{layout}:{index}", "process": f"{flow}:{index}",
                           "worktime": mean, "behavior": "D:EX"})

    orders = [{"product": product, "lotsize": parts}]
    if lot_size:
        orders = [{"product": product, "lotsize": lot_size} for _ in range(parts // lot_size)]
    return {
        "name": f"Line of {stations}",
        "masters": {"products": [{"name": product}]},
        "layouts": [{"name": layout, "stations": plant_stations}],
        "productionProcesses": [{"name": flow, "productIndexes": [0], "processes": processes}],
        "stationActivities": activities,
        # The run ends when the goal is met; the period only has to be long enough for that,
        # the first part crossing the whole line included.
        "renderingCondition": {"renderingParameters": {"period": (parts + stations) * SECONDS_PER_PART_AT_MOST},
                               "productionSchedules": [{
            "goals": [{"product": product, "production": parts}],
            "orders": orders}]},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("stations", type=int)
    parser.add_argument("parts", type=int)
    parser.add_argument("--lot-size", type=int, default=0)
    parser.add_argument("--unlimited-before-bottleneck", action="store_true")
    arguments = parser.parse_args()
    if arguments.stations < 1 or arguments.parts < 1:
        parser.error("STATIONS and PARTS must be at least 1")
    if arguments.lot_size and arguments.parts % arguments.lot_size:
        parser.error("PARTS must be a multiple of the lot size")
    os.makedirs(arguments.folder, exist_ok=True)
    document = project(arguments.stations, arguments.parts, arguments.lot_size,
                       arguments.unlimited_before_bottleneck)
    with open(os.path.join(arguments.folder, "project.json"), "w", encoding="utf-8") as file:
        json.dump(document, file, indent=1)
        file.write("\n")


if __name__ == "__main__":
    main()

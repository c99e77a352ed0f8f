#!/usr/bin/python3
"""Writes the brake-disc line of examples/ as a long run: one lot of PARTS discs, and a period long enough for them.

Usage: make_long_run.py FOLDER PARTS [--seconds-per-part S]

The goal and the lot are PARTS; the period is PARTS times S seconds (100 by default: 20,000,000 s for 200,000
parts), well past what the line needs, so that the run ends when the goal is met.
"""
import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "examples", "brake-disc-line", "project.json")


def long_run(document, parts, seconds_per_part):
    schedule = document["renderingCondition"]["productionSchedules"][0]
    for goal in schedule["goals"]:
        goal["production"] = parts
    for order in schedule["orders"]:
        order["lotsize"] = parts
    parameters = document["renderingCondition"].setdefault("renderingParameters", {})
    parameters["period"] = parts * seconds_per_part
    return document


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("parts", type=int)
    parser.add_argument("--seconds-per-part", type=float, default=100)
    arguments = parser.parse_args()
    if arguments.parts < 1 or arguments.seconds_per_part <= 0:
        parser.error("PARTS must be at least 1 and S above 0")
    with open(SOURCE, encoding="utf-8-sig") as file:
        document = json.load(file)
    os.makedirs(arguments.folder, exist_ok=True)
    with open(os.path.join(arguments.folder, "project.json"), "w", encoding="utf-8") as file:
        json.dump(long_run(document, arguments.parts, arguments.seconds_per_part), file, indent=1)
        file.write("\n")


if __name__ == "__main__":
    main()

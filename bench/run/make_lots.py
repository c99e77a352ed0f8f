#!/usr/bin/python3
"""Writes a drawn factory with timed lot orders as a project folder.

Usage: make_lots.py FOLDER ORDERS --from PROJECT [--gap SECONDS]

Takes the factory of PROJECT (one that random_factories wrote, say) and gives it ORDERS lot orders in place of its
own: lots of two and three parts in turn, for its products in turn, the n-th released n times GAP seconds (60 by
default) after the start. The goals are what the orders add up to, and the period is long enough for all of them.
"""
import argparse
import json
import os

TICKS_PER_SECOND = 10_000_000
SECONDS_PER_ORDER_AT_MOST = 2_400


def timed_lots(document, orders, gap):
    schedule = document["renderingCondition"]["productionSchedules"][0]
    products = [goal["product"] for goal in schedule["goals"]]
    made = {product: 0 for product in products}
    lots = []
    for number in range(orders):
        product = products[number % len(products)]
        lot = 2 + (number * 7 // 3) % 2
        lots.append({"product": product, "lotsize": lot, "daytime": int(number * gap * TICKS_PER_SECOND)})
        made[product] += lot
    schedule["orders"] = lots
    schedule["goals"] = [{"product": product, "production": made[product]} for product in products]
    parameters = document["renderingCondition"].setdefault("renderingParameters", {})
    parameters["period"] = orders * (gap + SECONDS_PER_ORDER_AT_MOST) + 100_000
    return document


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("orders", type=int)
    parser.add_argument("--from", dest="source", required=True)
    parser.add_argument("--gap", type=float, default=60)
    arguments = parser.parse_args()
    if arguments.orders < 1 or arguments.gap < 0:
        parser.error("ORDERS must be at least 1 and GAP not below 0")
    with open(arguments.source, encoding="utf-8-sig") as file:
        document = json.load(file)
    os.makedirs(arguments.folder, exist_ok=True)
    with open(os.path.join(arguments.folder, "project.json"), "w", encoding="utf-8") as file:
        json.dump(timed_lots(document, arguments.orders, arguments.gap), file, indent=1)
        file.write("\n")


if __name__ == "__main__":
    main()

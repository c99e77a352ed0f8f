#pragma once

// What the conversion's steps pass around, by name only. Where the document and the engine both have a class of one
// name, the unqualified one is the engine's.

namespace quorvik::models {
class Agent;
class Arc;
class Assets;
class Calendar;
class InOut;
class Inventory;
class Layout;
class Mapping;
class Material;
class Member;
class Module;
class Node;
class PathPoint;
class PlacementBase;
class Port;
class Process;
class Product;
class ProductionProcess;
class Project;
class RenderingResult;
class StaticTransportActivity;
class Station;
class StationActivity;
class Tooling;
class ToolingActivity;
class WorkingHourGroup;
class Worktime;
enum class UnitOfLength;
} // namespace quorvik::models

namespace quorvik::engine {
class Activity;
class BRBOM;
class CpnModel;
class Part;
class PathManager;
class Placement;
class PrdInstruction;
class Station;
class ToolMaster;
class WorkingHourGroup;
class WorkStation;
struct CvArc;
struct CvNode;
enum class DeviceStatusCode;
enum class FinishMode;
enum class UnitOfLength;
} // namespace quorvik::engine

namespace quorvik::engine::convert {
struct AssetTables;
struct Conversion;
} // namespace quorvik::engine::convert

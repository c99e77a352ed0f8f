#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

enum class ToolingUnit
{
    Hour,
    Count
};

/// Which of the toolings in stock is taken first, by remaining life.
enum class ToolingPolicy
{
    ShorterFirst,
    LongerFirst
};

/// A kind of tool with its stock and life.
class Tooling : public DocumentObject
{
public:
    Tooling() = default;
    explicit Tooling(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// True from being added to the assets until being removed from them.
    bool IsValid() const { return _isValid; }
    void SetIsValid(bool isValid) { _isValid = isValid; }
    /// The position in the assets when the project was last written.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    int Stock() const { return _stock; }
    void SetStock(int stock) { _stock = stock; }
    double SetTime() const { return _setTime; }
    void SetSetTime(double setTime) { _setTime = setTime; }
    double ReleaseTime() const { return _releaseTime; }
    void SetReleaseTime(double releaseTime) { _releaseTime = releaseTime; }
    /// The life of one tool, in Unit.
    double Life() const { return _life; }
    void SetLife(double life) { _life = life; }
    ToolingUnit Unit() const { return _unit; }
    void SetUnit(ToolingUnit unit) { _unit = unit; }
    ToolingPolicy Policy() const { return _policy; }
    void SetPolicy(ToolingPolicy policy) { _policy = policy; }

private:
    bool _isValid = false;
    int _index = -1;
    OptionalText _name;
    int _stock = 0;
    double _setTime = 0;
    double _releaseTime = 0;
    double _life = 0;
    ToolingUnit _unit = ToolingUnit::Hour;
    ToolingPolicy _policy = ToolingPolicy::ShorterFirst;
};

} // namespace quorvik::models

#pragma once

#include <string>

namespace quorvik::engine {

/// Something that an agent or a plug-in attaches to a part, such as its kanban or its consumer.
class PartOption
{
public:
    virtual ~PartOption() = default;

    /// What the part-flow log shows of it.
    virtual std::string ToString() const = 0;
};

} // namespace quorvik::engine

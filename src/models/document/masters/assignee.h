#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

/// Someone who can be assigned to an activity: a WorkingHourGroup or a Member.
class Assignee : public DocumentObject
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The position in the owning list when the project was last written; -1 before that and after removal.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }

    const OptionalText& Name() const { return _name; }
    virtual void SetName(const OptionalText& name) { _name = name; }

private:
    int _index = -1;
    OptionalText _name;
};

} // namespace quorvik::models
